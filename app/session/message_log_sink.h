#pragma once
// MessageLogSink: while it lives, the engine's log lines of at least a given level go to a stream
// as "warning: <text>" / "error: <text>" (control characters escaped), and nothing else goes to
// stderr. A command that plays the game shows a person the game's warnings and errors, not its
// development notes.

#include <mutex>
#include <ostream>

#include "engine/core/log.h"

namespace app {

class MessageLogSink : public engine::LogSink {
 public:
  /// Installs itself; `out` must outlive it.
  MessageLogSink(std::ostream& out, engine::LogLevel lowest);
  ~MessageLogSink() override;
  MessageLogSink(const MessageLogSink&) = delete;
  MessageLogSink& operator=(const MessageLogSink&) = delete;

  void Write(const engine::LogEntry& entry) override;

 private:
  std::mutex mutex_;
  std::ostream& out_;
  engine::LogLevel lowest_;
};

}  // namespace app
