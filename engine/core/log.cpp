/*
 * Turns each message into a LogEntry and hands it to every registered sink under one shared mutex,
 * writing to standard error when there are no sinks or echo is on. CapturingLogSink registers
 * itself for its own lifetime and stores entries under a separate mutex, so they can be queried
 * while other threads log.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <iostream>

#include "engine/core/object.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogSink*> sinks;
  bool echo = false;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

void Log::Info(std::string_view text, const Object* context) {
  Write(LogLevel::Info, text, context);
}
void Log::Warning(std::string_view text, const Object* context) {
  Write(LogLevel::Warning, text, context);
}
void Log::Error(std::string_view text, const Object* context) {
  Write(LogLevel::Error, text, context);
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
  // The entry owns copies of the text and the context name, so a sink may keep it after the
  // caller's string and object are gone.
  LogEntry entry{level, std::string(text), {}, 0};
  if (context != nullptr) {
    entry.contextName = context->GetName();
    entry.contextId = context->GetInstanceId();
  }
  LogState& state = State();
  // Held while the sinks run, so lines from different threads do not mix. A sink's Write must not
  // log or add or remove sinks: the mutex is not recursive.
  std::lock_guard lock(state.mutex);
  for (LogSink* sink : state.sinks) sink->Write(entry);
  if (state.sinks.empty() || state.echo) {
    std::cerr << "[" << ToString(level) << "] " << entry.text;
    if (context != nullptr) std::cerr << " (" << entry.contextName << ")";
    std::cerr << '\n';
  }
}

void Log::AddSink(LogSink* sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.push_back(sink);
}

// Waits for a Write in progress on another thread; once this returns, the sink gets no more calls
// and may be destroyed. The list does not own its sinks.
void Log::RemoveSink(LogSink* sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase(state.sinks, sink);
}

void Log::SetEcho(bool echo) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.echo = echo;
}

CapturingLogSink::CapturingLogSink() {
  Log::AddSink(this);
}
CapturingLogSink::~CapturingLogSink() {
  Log::RemoveSink(this);
}

void CapturingLogSink::Write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

// Returns a copy, so the caller can read it without the lock while logging continues.
std::vector<LogEntry> CapturingLogSink::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> CapturingLogSink::Texts(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const LogEntry& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

// Matches the whole text exactly, at any level; CountContaining accepts a part of it.
int CapturingLogSink::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const LogEntry& e) { return e.text == text; }));
}

int CapturingLogSink::CountContaining(std::string_view part) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.text.find(part) != std::string::npos;
  }));
}

void CapturingLogSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
