#pragma once
// FileKeyValueStore: a KeyValueStore kept in a folder (the user's data folder by default). The
// values are one JSON object; a text value is a JSON string and an integer value a JSON integer,
// so each value keeps its kind:
//
//   {"GdprConsent": 1, "p": "{\"c\":250}"}
//
// That text is kept in two slot files, "store-a.slot" and "store-b.slot", each a header with a
// save number, a length and a checksum followed by the text (see StoreSlot). A save writes the
// slot that does not hold the newest values, in place, and flushes it once; the slot written by
// the save before stays untouched. A save cut short by a failure or a crash therefore leaves a
// slot that reads as invalid beside one that holds the previous values whole, and a reader takes
// the valid slot with the highest save number. The folder itself is flushed only when a slot
// file is created, so a save costs about one write and one flush of its bytes.
//
// The files are read once, when the store is made. As the interface says, changes stay in
// memory until Save().
//
// Earlier builds kept the text alone in "store.json" (written to "store.json.tmp" and renamed).
// When no slot is valid, that file is read instead; the first save then writes a slot and removes
// it. While a slot is valid, "store.json" is ignored.
//
// Slots are regular files in the folder. Anything else in a slot's place (a symbolic link, to a
// file elsewhere or to nothing, a folder, a pipe) is not read, nor written through, but set aside
// as below, so that a planted link cannot make the store read or write outside its folder.
//
// Save numbers start at 1 and grow by one per save. A slot whose number is beyond
// kLargestSaveNumber (more saves than any player makes) is damage, set aside as below; a store
// whose newest save has that number numbers again from 1, writing both slots, so numbering never
// stops saves.
//
// A slot that is invalid in the way a save cut short leaves it (empty, or with the save number
// that follows the newest valid one) is the remains of that save: it is reported with
// Log::Warning and written over by the next save. Any other file that cannot be read (not a
// regular file, larger than the limit, a slot with a damaged header or an older save number, a
// valid slot or a "store.json" whose text is not JSON the parser can read, not an object, or has
// a value that is neither a text nor a 32-bit integer) is renamed aside to
// "<name>.corrupt-<UTC time>[-<n>]" under a name no other file has and reported with Log::Error;
// the store starts from the newest valid slot, or empty. A set-aside file is never overwritten.
// If it cannot even be renamed, saving is refused (logged) so that it is not lost.
//
// One store per folder: two stores (or processes) saving the same folder overwrite each other's
// changes.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/storage/flushed_overwrite.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/memory_key_value_store.h"

namespace engine {

class FileKeyValueStore final : public KeyValueStore {
 public:
  /// The slot files, written in turn.
  static constexpr std::array<const char*, 2> kSlotFileNames = {"store-a.slot", "store-b.slot"};
  /// The single file of earlier builds, read when no slot is valid.
  static constexpr const char* kLegacyFileName = "store.json";
  /// The longest store text that is read or written; a larger file is set aside as unreadable,
  /// and a save that would write more fails.
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

  /// The largest save number a slot may carry: a save every millisecond for 30,000 years.
  static constexpr std::uint64_t kLargestSaveNumber = 1'000'000'000'000'000ULL;

  /// Reads the store's files in `folder` if they exist; the folder is created at the first save.
  explicit FileKeyValueStore(std::filesystem::path folder);

  bool HasKey(const std::string& key) const override { return values_.HasKey(key); }
  int GetInt(const std::string& key, int fallback = 0) const override {
    return values_.GetInt(key, fallback);
  }
  std::string GetString(const std::string& key, const std::string& fallback = "") const override {
    return values_.GetString(key, fallback);
  }
  void SetInt(const std::string& key, int value) override { values_.SetInt(key, value); }
  void SetString(const std::string& key, const std::string& value) override {
    values_.SetString(key, value);
  }
  void DeleteKey(const std::string& key) override { values_.DeleteKey(key); }
  void DeleteAll() override { values_.DeleteAll(); }
  bool Save() override;

  /// Every value, as it is in memory.
  const StoreValues& Values() const { return values_.Values(); }
  const std::filesystem::path& Folder() const { return folder_; }
  /// The path of slot 0 or 1.
  std::filesystem::path SlotPath(int slot) const;
  std::filesystem::path LegacyFilePath() const { return folder_ / kLegacyFileName; }
  /// The slot that holds the newest saved values; empty while none does (nothing saved yet, or
  /// the values came from "store.json").
  std::filesystem::path CurrentSlotPath() const;
  /// The save number of the newest saved values (0 while no slot holds them).
  std::uint64_t SaveNumber() const { return saveNumber_; }
  /// Where unreadable files found when the store was made were moved, in the order found.
  const std::vector<std::filesystem::path>& SetAsidePaths() const { return setAsidePaths_; }
  /// What the folder holds as far as the store knows, for messages about a failed save: "save
  /// number 42, in \"<folder>/store-a.slot\"", "no save", ...
  std::string DescribeSaved() const;
  /// Saves that failed since the store was made (each one logged with its reason).
  int FailedSaves() const { return failedSaves_; }
  /// Fault injection for tests: called during every Save() at the stages of the slot write.
  void SetWriteHook(OverwriteHook hook) { hook_ = std::move(hook); }

  /// The store's JSON text for `values` (what a slot holds after its header).
  static std::string Serialize(const StoreValues& values);
  /// The values in a store text. Throws StorageError saying what is wrong when the text is not
  /// a store text.
  static StoreValues Deserialize(std::string_view text, const std::filesystem::path& source);

 private:
  struct SlotRead;

  void Load();
  SlotRead ReadSlot(int slot) const;
  void WriteSlot(int slot, std::uint64_t saveNumber, const std::string& text);
  void SetAside(const std::filesystem::path& path, const std::string& reason,
                const std::string& startsFrom);

  std::filesystem::path folder_;
  MemoryKeyValueStore values_;
  std::uint64_t saveNumber_ = 0;
  int currentSlot_ = -1;            // the slot holding saveNumber_, or -1
  bool removeLegacyFiles_ = false;  // "store.json" and its temporary, after the first save
  bool fromLegacyFile_ = false;     // the values came from "store.json", not yet saved in a slot
  bool folderFlushed_ = false;
  std::vector<std::filesystem::path> setAsidePaths_;
  bool saveRefused_ = false;
  int failedSaves_ = 0;
  OverwriteHook hook_;
};

}  // namespace engine
