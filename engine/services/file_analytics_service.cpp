/*
 * Turns each analytics event into one line of JSON and appends it to a file through a POSIX
 * descriptor. Reporting opens the file on demand, builds the line and writes until no bytes
 * remain. The descriptor stays open between events; a failed write closes it, so the next event
 * opens the file afresh.
 */
#include "engine/services/file_analytics_service.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/shortest_text.h"

namespace engine {
namespace {

nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
  switch (value.Kind()) {
    case AnalyticsValueKind::Int:
      return value.AsInt();
    case AnalyticsValueKind::Float:
      if (!std::isfinite(value.AsFloat())) return nullptr;
      // 0.1f is written "0.1" rather than "0.10000000149011612".
      return WidenShortest(value.AsFloat());
    case AnalyticsValueKind::Text:
      return value.AsText();
    case AnalyticsValueKind::Flag:
      return value.AsFlag();
  }
  return nullptr;
}

// `error` is an errno number taken by value, so building the message cannot overwrite it.
void LogFailure(const char* step, const std::filesystem::path& path, int error) {
  Log::Error(std::string("Analytics file \"") + path.string() + "\": " + step + ": " +
             std::strerror(error));
}

}  // namespace

FileAnalyticsService::FileAnalyticsService(std::filesystem::path path) : path_(std::move(path)) {}

FileAnalyticsService::~FileAnalyticsService() {
  Close();
}

std::string FileAnalyticsService::EventLine(const std::string& name,
                                            const AnalyticsParameters& parameters) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["event"] = name;
  line["parameters"] = ParametersJson(parameters);
  // Indent -1 keeps the JSON compact, and line breaks inside texts are escaped, so an event never
  // spans two lines. The replace handler stops dump() from throwing on invalid UTF-8.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

nlohmann::ordered_json FileAnalyticsService::ParametersJson(const AnalyticsParameters& parameters) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // Indexing finds an existing key first: a=1, b=2, a=3 gives {"a":3,"b":2}.
  for (const AnalyticsParameter& parameter : parameters)
    params[parameter.name] = ToJson(parameter.value);
  return params;
}

bool FileAnalyticsService::Open() {
  if (fd_ >= 0) return true;
  std::error_code ec;
  // A bare file name has no folder to create; a folder that already exists is no error.
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  if (ec) {
    LogFailure("cannot create its folder", path_, ec.value());
    return false;
  }
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    LogFailure("cannot open", path_, errno);
    return false;
  }
  return true;
}

void FileAnalyticsService::Close() {
  if (fd_ >= 0) ::close(fd_);
  // -1 marks the file as closed, which makes a repeated Close() do nothing and lets Open() try
  // again.
  fd_ = -1;
}

void FileAnalyticsService::ReportEvent(const std::string& name,
                                       const AnalyticsParameters& parameters) {
  if (!Open()) return;
  // The whole line in one write where the system allows: with O_APPEND it lands at the end of
  // the file even when another process appends to it too.
  std::string line = EventLine(name, parameters) + "\n";
  std::string_view rest = line;
  while (!rest.empty()) {
    ssize_t written = ::write(fd_, rest.data(), rest.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      // Logged before Close(), which may change errno.
      LogFailure("cannot write", path_, errno);
      Close();
      return;
    }
    // A write may take only part: 40 of 60 bytes leaves 20 for the next pass.
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

void FileAnalyticsService::SendBufferedEvents() {
  // Without an open file there is nothing to flush, and none is created.
  if (fd_ >= 0 && ::fdatasync(fd_) != 0) LogFailure("cannot flush", path_, errno);
}

}  // namespace engine
