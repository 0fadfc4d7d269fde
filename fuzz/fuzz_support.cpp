/*
 * Turns a broken expectation into an abort with a message on stderr. LogGuard is registered as a
 * log sink for exactly its own lifetime, and checks each entry before counting it.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "app/validation/register_all_types.h"
#include "engine/core/escape_control.h"

namespace fuzz {

void Fail(std::string_view what) {
  // A string_view need not end in a null, so the length is passed along.
  std::fprintf(stderr, "\n==== fuzz check failed: %.*s\n", static_cast<int>(what.size()),
               what.data());
  std::fflush(stderr);
  std::abort();
}

LogGuard::LogGuard() {
  engine::Log::AddSink(this);
}

LogGuard::~LogGuard() {
  engine::Log::RemoveSink(this);
}

void LogGuard::Write(const engine::LogEntry& entry) {
  // Escaping what a message may hold leaves only its own line breaks; anything else shows a
  // text that reached the message unescaped.
  std::string lines = entry.text;
  std::erase(lines, '\n');
  // Escaping leaves a text without control characters unchanged, so any difference means a raw
  // one.
  if (engine::EscapeControlCharacters(lines) != lines)
    Fail(std::string("a ") + engine::ToString(entry.level) +
         " message holds a raw control character: " + engine::EscapeControlCharacters(entry.text));
  if (entry.level == engine::LogLevel::Error) {
    ++errors_;
    errorTexts_.push_back(entry.text);
  } else if (entry.level == engine::LogLevel::Warning) {
    ++warnings_;
  }
}

void LogGuard::Clear() {
  errors_ = 0;
  warnings_ = 0;
  errorTexts_.clear();
}

void RegisterTypes() {
  app::RegisterAllTypes();
}

std::filesystem::path FuzzDir() {
  // The environment variable wins over the path built in.
  if (const char* dir = std::getenv("SIGHTLINE_FUZZ_DIR")) return dir;
  return SIGHTLINE_FUZZ_DIR;
}

}  // namespace fuzz
