#pragma once
// FileKeyValueStore: a KeyValueStore kept in one JSON file, "store.json" in a folder (the user's
// data folder by default). The file is one JSON object; a text value is a JSON string and an
// integer value a JSON integer, so each value keeps its kind:
//
//   {"GdprConsent": 1, "p": "{\"c\":250}"}
//
// The file is read once, when the store is made. As the interface says, changes stay in memory
// until Save(), which replaces the whole file atomically (see WriteFileAtomically): a write cut
// short by a failure or a crash leaves the previous file intact.
//
// A file that cannot be read (not a regular file, larger than kMaxFileBytes, not JSON the parser
// can read, not an object, a value that is neither a text nor a 32-bit integer) is renamed aside to
// "store.json.corrupt-<UTC time>[-<n>]" under a name no other file has, reported with Log::Error,
// and the store starts empty; the next Save() writes a fresh "store.json" and the set-aside file is
// never overwritten. If it cannot even be renamed, saving is refused (logged) so that it is not
// lost.
//
// One store per file: two stores (or processes) saving the same folder overwrite each other's
// changes.

#include <filesystem>

#include "engine/storage/atomic_file.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/memory_key_value_store.h"

namespace engine {

class FileKeyValueStore final : public KeyValueStore {
 public:
  static constexpr const char* kFileName = "store.json";
  /// The largest store file that is read; a larger one is set aside as unreadable.
  static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

  /// Reads "store.json" in `folder` if it exists; the folder is created at the first save.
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

  const std::filesystem::path& FilePath() const { return path_; }
  /// Where an unreadable file found when the store was made was moved; empty when none was.
  const std::filesystem::path& SetAsidePath() const { return setAsidePath_; }
  /// Fault injection for tests: called during every Save() at the stages of the file write.
  void SetWriteHook(AtomicWriteHook hook) { hook_ = std::move(hook); }

  /// The file's JSON text for `values` (what Save() writes).
  static std::string Serialize(const StoreValues& values);
  /// The values in a file's text. Throws StorageError saying what is wrong when the text is not
  /// a store file.
  static StoreValues Deserialize(std::string_view text, const std::filesystem::path& source);

 private:
  void Load();
  void SetAside(const std::string& reason);

  std::filesystem::path path_;
  MemoryKeyValueStore values_;
  std::filesystem::path setAsidePath_;
  bool saveRefused_ = false;
  AtomicWriteHook hook_;
};

}  // namespace engine
