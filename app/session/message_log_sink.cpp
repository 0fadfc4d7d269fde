/*
 * Hooks a stream into the engine's log for the object's lifetime and writes one line per entry
 * that reaches the lowest level. The mutex covers the whole line, so entries from several threads
 * do not mix.
 */
#include "app/session/message_log_sink.h"

#include "engine/core/escape_control.h"

namespace app {

MessageLogSink::MessageLogSink(std::ostream& out, engine::LogLevel lowest)
    : out_(out), lowest_(lowest) {
  engine::Log::AddSink(this);
}

MessageLogSink::~MessageLogSink() {
  engine::Log::RemoveSink(this);
}

void MessageLogSink::Write(const engine::LogEntry& entry) {
  if (static_cast<int>(entry.level) < static_cast<int>(lowest_)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  out_ << engine::ToString(entry.level) << ": " << engine::EscapeControlCharacters(entry.text);
  if (!entry.contextName.empty())
    out_ << " (" << engine::EscapeControlCharacters(entry.contextName) << ")";
  out_ << "\n";
}

}  // namespace app
