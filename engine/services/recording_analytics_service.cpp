/*
 * Keeps reported analytics events in one vector, in report order, and answers questions about them
 * by scanning it. Sending transmits nothing here: it only counts the call and marks the held
 * events, and the pending count is read back from those marks.
 */
#include "engine/services/recording_analytics_service.h"

#include <algorithm>

namespace engine {

// The pointer leads into this event's own parameters, so it must not be kept longer than the
// event.
const AnalyticsValue* RecordedAnalyticsEvent::Find(const std::string& parameter) const {
  for (const AnalyticsParameter& p : parameters)
    if (p.name == parameter) return &p.value;
  return nullptr;
}

std::vector<std::string> RecordedAnalyticsEvent::ParameterNames() const {
  std::vector<std::string> names;
  for (const AnalyticsParameter& p : parameters) names.push_back(p.name);
  return names;
}

void RecordingAnalyticsService::ReportEvent(const std::string& name,
                                            const AnalyticsParameters& parameters) {
  events_.push_back({name, parameters, false});
}

void RecordingAnalyticsService::SendBufferedEvents() {
  ++sendCount_;
  // Later events start unsent: two reports, a send and one more report leave PendingCount() at 1.
  for (RecordedAnalyticsEvent& event : events_) event.sent = true;
}

std::vector<RecordedAnalyticsEvent> RecordingAnalyticsService::EventsNamed(
    const std::string& name) const {
  std::vector<RecordedAnalyticsEvent> found;
  for (const RecordedAnalyticsEvent& event : events_)
    if (event.name == name) found.push_back(event);
  return found;
}

int RecordingAnalyticsService::PendingCount() const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                        [](const RecordedAnalyticsEvent& e) { return !e.sent; }));
}

void RecordingAnalyticsService::Clear() {
  events_.clear();
  sendCount_ = 0;
}

}  // namespace engine
