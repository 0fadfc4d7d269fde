#pragma once
// KeyValueStore: the persistent store of the game's settings and save data. Each key holds
// either a text or an integer; setting a key replaces its value and its kind.
//
// Writes are explicit. Set/Delete change the values in memory only; nothing reaches permanent
// storage until Save() is called, and a process that ends before then loses those changes.
// Main thread only.

#include <string>

namespace engine {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  /// Whether `key` holds a value of either kind.
  virtual bool HasKey(const std::string& key) const = 0;
  /// The integer under `key`; `fallback` when the key is absent or holds a text.
  virtual int GetInt(const std::string& key, int fallback = 0) const = 0;
  /// The text under `key`; `fallback` when the key is absent or holds an integer.
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
  /// Sets an integer (in memory until Save). Throws StorageError when `key` is not valid UTF-8.
  virtual void SetInt(const std::string& key, int value) = 0;
  /// Sets a text (in memory until Save). Throws StorageError when `key` or `value` is not valid
  /// UTF-8: the store keeps only texts it can write back unchanged.
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  /// Removes `key` (in memory until Save); nothing happens when it is absent.
  virtual void DeleteKey(const std::string& key) = 0;
  /// Removes every key (in memory until Save).
  virtual void DeleteAll() = 0;
  /// Writes every value to permanent storage now. Returns false when that failed: the failure is
  /// logged as an error, the values stay in memory and what was saved before stays intact.
  virtual bool Save() = 0;
};

}  // namespace engine
