#pragma once
// FileAnalyticsService: the default analytics service. Each event is appended to a file as one
// line of JSON, written out at once (a crash of the game loses no reported event):
//
//   {"event":"level_start","parameters":{"level_number":3,"level_type":"boss","level_random":false}}
//
// Parameters keep their order; integers are JSON integers, floats JSON numbers with a fraction
// ("50.0"; infinities and NaN become null), texts strings, flags true/false. A name given twice
// keeps its first position and its last value. Bytes of a text that are not UTF-8 are written as
// U+FFFD. SendBufferedEvents() flushes the file to the disk.
//
// Failures never reach the game: a file that cannot be opened or written is logged as an error
// and that event is dropped (the file is opened again at the next event).

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "engine/services/analytics_service.h"

namespace engine {

class FileAnalyticsService final : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  /// Appends to `path`; the file and its folder are created at the first event.
  explicit FileAnalyticsService(std::filesystem::path path);
  ~FileAnalyticsService() override;
  FileAnalyticsService(const FileAnalyticsService&) = delete;
  FileAnalyticsService& operator=(const FileAnalyticsService&) = delete;

  void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override;
  void SendBufferedEvents() override;

  const std::filesystem::path& FilePath() const { return path_; }

  /// The line written for an event, without the line break.
  static std::string EventLine(const std::string& name, const AnalyticsParameters& parameters);
  /// The parameters as the line writes them: a JSON object in their order.
  static nlohmann::ordered_json ParametersJson(const AnalyticsParameters& parameters);

 private:
  bool Open();
  void Close();

  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace engine
