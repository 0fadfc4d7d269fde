#pragma once
// RecordingAnalyticsService: an analytics service that keeps every event in memory, for tests
// (and the in-memory default). It records which events had been sent by SendBufferedEvents().

#include <string>
#include <vector>

#include "engine/services/analytics_service.h"

namespace engine {

struct RecordedAnalyticsEvent {
  std::string name;
  AnalyticsParameters parameters;
  /// Whether SendBufferedEvents() was called after this event was reported.
  bool sent = false;

  /// The value of the first parameter named `parameter`, or null.
  const AnalyticsValue* Find(const std::string& parameter) const;
  /// Names of the parameters, in order.
  std::vector<std::string> ParameterNames() const;
};

class RecordingAnalyticsService final : public AnalyticsService {
 public:
  void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override;
  void SendBufferedEvents() override;

  /// Every event reported, in order.
  const std::vector<RecordedAnalyticsEvent>& Events() const { return events_; }
  /// Events named `name`, in order.
  std::vector<RecordedAnalyticsEvent> EventsNamed(const std::string& name) const;
  /// Number of SendBufferedEvents() calls.
  int SendCount() const { return sendCount_; }
  /// Number of events reported since the last SendBufferedEvents().
  int PendingCount() const;
  void Clear();

 private:
  std::vector<RecordedAnalyticsEvent> events_;
  int sendCount_ = 0;
};

}  // namespace engine
