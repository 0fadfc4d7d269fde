#pragma once
// CountedAnalytics: the analytics file of the browser's data folder, counting the events written
// to it, so that the page can copy new lines to persistent storage on a schedule of their own
// (saves are flushed at once; analytics lines within a second).

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/services/analytics_service.h"
#include "engine/services/file_analytics_service.h"

namespace web {

class CountedAnalytics final : public engine::AnalyticsService {
 public:
  explicit CountedAnalytics(std::filesystem::path path) : file_(std::move(path)) {}

  void ReportEvent(const std::string& name,
                   const engine::AnalyticsParameters& parameters) override {
    file_.ReportEvent(name, parameters);
    ++events_;
  }
  void SendBufferedEvents() override { file_.SendBufferedEvents(); }

  /// Events reported so far.
  std::uint64_t Events() const { return events_; }

 private:
  engine::FileAnalyticsService file_;
  std::uint64_t events_ = 0;
};

}  // namespace web
