#include "engine/storage/file_key_value_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/escape_control.h"
#include "engine/core/log.h"
#include "engine/storage/json_text.h"
#include "engine/storage/regular_file.h"
#include "engine/storage/storage_error.h"
#include "engine/storage/store_slot.h"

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
#ifdef __EMSCRIPTEN__
  // The browser's file system has neither renameat2 nor hard links, and one page's thread is
  // its only user: a look before the rename cannot race with another writer.
  struct stat existing {};
  if (::lstat(to.c_str(), &existing) == 0) return false;
  if (errno != ENOENT) throw StorageError(std::strerror(errno));
  if (::rename(from.c_str(), to.c_str()) != 0) throw StorageError(std::strerror(errno));
  return true;
#else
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
#endif
}

// Removes `path`; a file that is already gone is fine.
void RemoveIfPresent(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    Log::Warning("Key-value store: the old file " + Quoted(path) +
                 " could not be removed: " + std::strerror(errno));
}

}  // namespace

// What reading one slot file found.
struct FileKeyValueStore::SlotRead {
  bool present = false;
  bool valid = false;
  bool empty = false;
  std::uint64_t saveNumber = 0;
  /// The save number in the header of an invalid slot whose header could be read.
  std::optional<std::uint64_t> headerSaveNumber;
  StoreValues values;
  std::string problem;  // why it is invalid
};

FileKeyValueStore::FileKeyValueStore(std::filesystem::path folder) : folder_(std::move(folder)) {
  Load();
}

std::filesystem::path FileKeyValueStore::SlotPath(int slot) const {
  return folder_ / kSlotFileNames.at(static_cast<std::size_t>(slot));
}

std::filesystem::path FileKeyValueStore::CurrentSlotPath() const {
  return currentSlot_ < 0 ? std::filesystem::path() : SlotPath(currentSlot_);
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

FileKeyValueStore::SlotRead FileKeyValueStore::ReadSlot(int slot) const {
  const std::filesystem::path path = SlotPath(slot);
  SlotRead read;
  try {
    std::string bytes;
    if (!ReadRegularFile(path, kMaxFileBytes + StoreSlot::kHeaderBytes, bytes, FinalLink::Refuse))
      return read;
    read.present = true;
    read.empty = bytes.empty();
    StoreSlot decoded = StoreSlot::Decode(bytes, path.string());
    // Intact as written, but with a number no run of saves reaches: taken as the newest save, it
    // would leave no number for the next one.
    if (decoded.sequence > kLargestSaveNumber)
      throw StorageError(EscapeControlCharacters(path.string()) + ": its save number " +
                         std::to_string(decoded.sequence) + " is larger than any saves reach (" +
                         std::to_string(kLargestSaveNumber) + ")");
    read.values = Deserialize(decoded.body, path);
    read.saveNumber = decoded.sequence;
    read.valid = true;
  } catch (const StoreSlotError& e) {
    read.present = true;
    read.headerSaveNumber = e.HeaderSequence();
    read.problem = e.what();
  } catch (const StorageError& e) {
    // Not a regular file, too large, or a slot intact as written whose text cannot be read:
    // nothing a save cut short leaves behind.
    read.present = true;
    read.problem = e.what();
  }
  return read;
}

void FileKeyValueStore::Load() {
  std::array<SlotRead, 2> reads = {ReadSlot(0), ReadSlot(1)};
  for (int slot : {0, 1}) {
    const SlotRead& read = reads[static_cast<std::size_t>(slot)];
    if (read.valid && (currentSlot_ < 0 || read.saveNumber > saveNumber_)) {
      currentSlot_ = slot;
      saveNumber_ = read.saveNumber;
    }
  }

  std::vector<std::pair<std::filesystem::path, std::string>> unreadable;
  std::string startsFrom = "empty";
  if (currentSlot_ >= 0) {
    values_.ReplaceValues(std::move(reads[static_cast<std::size_t>(currentSlot_)].values));
    startsFrom = "from " + Quoted(SlotPath(currentSlot_));
  } else {
    // No slot holds a save: a store of an earlier build, or its remains, may be there.
    removeLegacyFiles_ = true;
    std::string text;
    try {
      if (ReadRegularFile(LegacyFilePath(), kMaxFileBytes, text, FinalLink::Refuse)) {
        values_.ReplaceValues(Deserialize(text, LegacyFilePath()));
        startsFrom = "from " + Quoted(LegacyFilePath());
        fromLegacyFile_ = true;
      }
    } catch (const StorageError& e) {
      unreadable.emplace_back(LegacyFilePath(), e.what());
    }
  }

  for (int slot : {0, 1}) {
    const SlotRead& read = reads[static_cast<std::size_t>(slot)];
    if (!read.present || read.valid) continue;
    // A save cut short starts writing the slot that does not hold the newest save, header first
    // (an empty file when it had only just created it).
    const std::uint64_t nextSaveNumber = saveNumber_ >= kLargestSaveNumber ? 1 : saveNumber_ + 1;
    if (read.empty || read.headerSaveNumber == nextSaveNumber)
      Log::Warning("Key-value store: the last save, to " + Quoted(SlotPath(slot)) +
                   ", did not complete (" + read.problem + "); the store starts " + startsFrom +
                   " and the next save writes over it");
    else
      unreadable.emplace_back(SlotPath(slot), read.problem);
  }
  for (const auto& [path, reason] : unreadable) SetAside(path, reason, startsFrom);
}

void FileKeyValueStore::SetAside(const std::filesystem::path& path, const std::string& reason,
                                 const std::string& startsFrom) {
  const std::string base = path.string() + ".corrupt-" + UtcStamp();
  std::filesystem::path aside;
  try {
    for (int n = 0;; ++n) {
      std::filesystem::path candidate = n == 0 ? base : base + "-" + std::to_string(n);
      if (RenameNoReplace(path, candidate)) {
        aside = candidate;
        break;
      }
    }
  } catch (const StorageError& e) {
    saveRefused_ = true;
    Log::Error("Key-value store file could not be read: " + reason +
               "; it could not be set aside either (" + e.what() + "), so the store starts " +
               startsFrom + " and will not save over it");
    return;
  }
  setAsidePaths_.push_back(aside);
  Log::Error("Key-value store file could not be read: " + reason + "; it was kept as " +
             Quoted(aside) + " and the store starts " + startsFrom);
}

std::string FileKeyValueStore::DescribeSaved() const {
  std::string saved;
  if (currentSlot_ >= 0)
    saved = "save number " + std::to_string(saveNumber_) + ", in " + Quoted(SlotPath(currentSlot_));
  else if (fromLegacyFile_)
    saved = "the save of an earlier build, in " + Quoted(LegacyFilePath());
  else
    saved = "no save";
  if (saveRefused_) saved += ", and a file that could not be read nor set aside, as it was";
  return saved;
}

void FileKeyValueStore::WriteSlot(int slot, std::uint64_t saveNumber, const std::string& text) {
  const bool created =
      OverwriteAndFlush(SlotPath(slot), StoreSlot::Encode(saveNumber, text), hook_);
  // A slot found on the disk may have been created by a run that ended before it flushed the
  // folder; one folder flush per run makes both entries durable.
  if (!created && !folderFlushed_) FlushFolder(folder_);
  folderFlushed_ = true;
}

bool FileKeyValueStore::Save() {
  if (saveRefused_) {
    Log::Error("Key-value store not saved: a file in " + Quoted(folder_) +
               " could not be read or set aside and is kept as it is; the folder holds " +
               DescribeSaved());
    ++failedSaves_;
    return false;
  }
  int target = currentSlot_ == 0 ? 1 : 0;
  try {
    const std::string text = Serialize(values_.Values());
    // A larger file would be set aside as unreadable by the next start.
    if (text.size() > kMaxFileBytes)
      throw StorageError("its text of " + std::to_string(text.size()) +
                         " bytes is larger than the limit of " + DescribeByteCount(kMaxFileBytes) +
                         " that the store reads back");
    if (saveNumber_ < kLargestSaveNumber) {
      WriteSlot(target, saveNumber_ + 1, text);
      ++saveNumber_;
    } else {
      // Numbered again from 1: the other slot, with the largest number, still reads as the newest
      // until it is written as save 2. A failure between the two leaves the save before whole.
      WriteSlot(target, 1, text);
      target = currentSlot_;
      WriteSlot(target, 2, text);
      saveNumber_ = 2;
    }
  } catch (const std::exception& e) {
    Log::Error("Key-value store could not be saved to " + Quoted(SlotPath(target)) + ": " +
               e.what() + "; the folder holds " + DescribeSaved());
    ++failedSaves_;
    return false;
  }
  currentSlot_ = target;
  fromLegacyFile_ = false;
  if (removeLegacyFiles_) {
    // The values they held are in a slot now, on the disk.
    RemoveIfPresent(LegacyFilePath());
    RemoveIfPresent(folder_ / (std::string(kLegacyFileName) + ".tmp"));
    removeLegacyFiles_ = false;
  }
  return true;
}

}  // namespace engine
