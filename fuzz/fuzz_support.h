#pragma once
// What the fuzz targets share: the input as text, failing a run with a message, a log sink that
// checks every message the code under test writes, and the registry of every type.
//
// A target checks more than "no crash": each states what must hold for every input (an error
// is reported as the reader's own error type, a value read back after writing is the same, what
// cannot be read is kept), and Fail() turns a broken promise into a crash that libFuzzer keeps.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace fuzz {

/// The input bytes as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// Writes `what` to stderr and aborts, so that libFuzzer keeps the input as a crash.
[[noreturn]] void Fail(std::string_view what);
/// Fail(what) unless `condition` holds.
inline void Check(bool condition, std::string_view what) {
  if (!condition) Fail(what);
}

/// While alive, takes every log entry instead of stderr and counts them by level. Messages are
/// made from outside input, so each is checked to hold no raw control character (other than the
/// line breaks between the lines of one message): a key or a file name that held one would
/// otherwise reach the terminal or the log file as it is.
class LogGuard final : public engine::LogSink {
 public:
  LogGuard();
  ~LogGuard() override;
  LogGuard(const LogGuard&) = delete;
  LogGuard& operator=(const LogGuard&) = delete;

  void Write(const engine::LogEntry& entry) override;
  int Errors() const { return errors_; }
  int Warnings() const { return warnings_; }
  /// The texts of the errors logged so far.
  const std::vector<std::string>& ErrorTexts() const { return errorTexts_; }
  void Clear();

 private:
  int errors_ = 0;
  int warnings_ = 0;
  std::vector<std::string> errorTexts_;
};

/// Registers every engine and game type (once per process).
void RegisterTypes();

/// The fuzz folder of the source tree (fuzz/), where the corpus folders are.
std::filesystem::path FuzzDir();

}  // namespace fuzz
