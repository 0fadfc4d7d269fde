#pragma once
// Log: the engine's one log. Messages go to the installed sinks; with none installed they are
// written to stderr. Tests install a CapturingLogSink and assert on the exact texts.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
  /// Name and instance id of the context object, if one was given (0 when none).
  std::string contextName;
  int contextId = 0;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

class Log {
 public:
  static void Info(std::string_view text, const Object* context = nullptr);
  static void Warning(std::string_view text, const Object* context = nullptr);
  static void Error(std::string_view text, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

  /// Adds a sink; while any sink is installed, stderr output is off unless echo is on.
  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);
  /// Also write to stderr while sinks are installed (off by default).
  static void SetEcho(bool echo);
};

/// Collects every entry while it is alive; thread-safe.
class CapturingLogSink : public LogSink {
 public:
  CapturingLogSink();
  ~CapturingLogSink() override;
  CapturingLogSink(const CapturingLogSink&) = delete;
  CapturingLogSink& operator=(const CapturingLogSink&) = delete;

  void Write(const LogEntry& entry) override;
  std::vector<LogEntry> Entries() const;
  /// Texts of the entries of one level, in order.
  std::vector<std::string> Texts(LogLevel level) const;
  /// Number of entries whose text equals `text` exactly.
  int Count(std::string_view text) const;
  /// Number of entries whose text contains `part`.
  int CountContaining(std::string_view part) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

const char* ToString(LogLevel level);

}  // namespace engine
