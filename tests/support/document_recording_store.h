#pragma once
// DocumentRecordingStore: an in-memory store that keeps the save document ("p") as it stood at
// every Save, so a test sees each document the game wrote, not only the last one.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/storage/memory_key_value_store.h"

namespace testing_support {

class DocumentRecordingStore : public engine::MemoryKeyValueStore {
 public:
  bool Save() override {
    saved_.push_back(nlohmann::json::parse(GetString("p", "{}"), nullptr, false));
    return MemoryKeyValueStore::Save();
  }
  /// The documents of every Save so far, in order.
  const std::vector<nlohmann::json>& Saved() const { return saved_; }
  /// Forgets the documents recorded so far.
  void Forget() { saved_.clear(); }

 private:
  std::vector<nlohmann::json> saved_;
};

}  // namespace testing_support
