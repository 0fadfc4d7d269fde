#pragma once
// MemoryKeyValueStore: a KeyValueStore that lives in memory only, for tests and for runs that
// must not touch the user's files. Save() does nothing but count, so tests can check that the
// code under test asked for a save.

#include <map>
#include <string>
#include <variant>

#include "engine/storage/key_value_store.h"

namespace engine {

/// A stored value: an integer or a text.
using StoreValue = std::variant<int, std::string>;
/// All values of a store, by key (ordered, so that written files are stable).
using StoreValues = std::map<std::string, StoreValue>;

class MemoryKeyValueStore : public KeyValueStore {
 public:
  MemoryKeyValueStore() = default;
  /// Starts with `values` (checked as SetInt/SetString check them).
  explicit MemoryKeyValueStore(StoreValues values);

  bool HasKey(const std::string& key) const override;
  int GetInt(const std::string& key, int fallback = 0) const override;
  std::string GetString(const std::string& key, const std::string& fallback = "") const override;
  void SetInt(const std::string& key, int value) override;
  void SetString(const std::string& key, const std::string& value) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  /// Counts the call and returns true.
  bool Save() override;

  const StoreValues& Values() const { return values_; }
  /// Replaces every value at once (checked as SetInt/SetString check them).
  void ReplaceValues(StoreValues values);
  /// Number of Save() calls so far.
  int SaveCount() const { return saveCount_; }

 private:
  StoreValues values_;
  int saveCount_ = 0;
};

}  // namespace engine
