#pragma once
// AnalyticsService: where the game's analytics events go. An event is a name and an ordered list
// of named parameters; a service may buffer events until SendBufferedEvents().
// Main thread only.

#include <string>

#include "engine/services/analytics_value.h"

namespace engine {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  /// Reports one event; its parameters keep their order and kinds.
  virtual void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
  /// Sends every event reported so far now.
  virtual void SendBufferedEvents() = 0;
};

}  // namespace engine
