#include "engine/storage/file_key_value_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

#include "engine/core/escape_control.h"
#include "engine/core/log.h"
#include "engine/storage/json_text.h"
#include "engine/storage/regular_file.h"
#include "engine/storage/storage_error.h"

namespace engine {
namespace {

std::string Quoted(const std::filesystem::path& path) {
  return "\"" + EscapeControlCharacters(path.string()) + "\"";
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Renames `from` to `to` unless `to` exists. Returns false when `to` exists.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) throw StorageError(std::strerror(errno));
  // The file system cannot rename without replacing: a hard link fails on an existing name too.
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return false;
    throw StorageError(std::strerror(errno));
  }
  ::unlink(from.c_str());
  return true;
}

}  // namespace

FileKeyValueStore::FileKeyValueStore(std::filesystem::path folder)
    : path_(std::move(folder) / kFileName) {
  Load();
}

std::string FileKeyValueStore::Serialize(const StoreValues& values) {
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (const int* number = std::get_if<int>(&value))
      document[key] = *number;
    else
      document[key] = std::get<std::string>(value);
  }
  return WriteJson(document, 2) + "\n";
}

StoreValues FileKeyValueStore::Deserialize(std::string_view text,
                                           const std::filesystem::path& source) {
  const std::string name = EscapeControlCharacters(source.string());
  nlohmann::json document = ParseJson(text, name);
  if (!document.is_object())
    throw StorageError(name + ": expected a JSON object, found " +
                       std::string(document.type_name()));
  StoreValues values;
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      values[key] = value.get<std::string>();
      continue;
    }
    bool fits = false;
    if (value.is_number_unsigned())
      fits =
          value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    else if (value.is_number_integer())
      fits = value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
             value.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits)
      throw StorageError(
          name + ": the value of key \"" + EscapeControlCharacters(key) + "\" is " +
          (value.is_number_integer() ? "an integer out of range" : std::string(value.type_name())) +
          ", expected a text or a 32-bit integer");
    values[key] = static_cast<int>(value.get<std::int64_t>());
  }
  return values;
}

void FileKeyValueStore::Load() {
  std::string text;
  try {
    if (!ReadRegularFile(path_, kMaxFileBytes, text)) return;
    values_.ReplaceValues(Deserialize(text, path_));
  } catch (const StorageError& e) {
    SetAside(e.what());
  }
}

void FileKeyValueStore::SetAside(const std::string& reason) {
  std::string base = path_.string() + ".corrupt-" + UtcStamp();
  try {
    for (int n = 0;; ++n) {
      std::filesystem::path candidate = n == 0 ? base : base + "-" + std::to_string(n);
      if (RenameNoReplace(path_, candidate)) {
        setAsidePath_ = candidate;
        break;
      }
    }
  } catch (const StorageError& e) {
    saveRefused_ = true;
    Log::Error("Key-value store file could not be read: " + reason +
               "; it could not be set aside either (" + e.what() +
               "), so the store starts empty and will not save over it");
    return;
  }
  Log::Error("Key-value store file could not be read: " + reason + "; it was kept as " +
             Quoted(setAsidePath_) + " and the store starts empty");
}

bool FileKeyValueStore::Save() {
  if (saveRefused_) {
    Log::Error("Key-value store not saved: " + Quoted(path_) +
               " could not be read or set aside and is kept as it is");
    return false;
  }
  try {
    WriteFileAtomically(path_, Serialize(values_.Values()), hook_);
    return true;
  } catch (const std::exception& e) {
    Log::Error("Key-value store could not be saved to " + Quoted(path_) + ": " + e.what());
    return false;
  }
}

}  // namespace engine
