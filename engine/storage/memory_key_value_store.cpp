/*
 * Keeps the values in one ordered map whose entries hold either an integer or a text. Texts are
 * checked for UTF-8 before the map is touched, on single sets and on whole replacements alike, so
 * a rejected call leaves the old values as they were. Reads never convert between the two kinds.
 */
#include "engine/storage/memory_key_value_store.h"

#include "engine/storage/json_text.h"
#include "engine/storage/storage_error.h"

namespace engine {
namespace {

void CheckText(const std::string& text, const char* what) {
  if (!IsValidUtf8(text))
    throw StorageError(std::string("key-value store: ") + what + " is not valid UTF-8");
}

void CheckValues(const StoreValues& values) {
  for (const auto& [key, value] : values) {
    CheckText(key, "key");
    // Integers need no check; the first bad key or text in key order ends the walk with an
    // exception.
    if (const auto* text = std::get_if<std::string>(&value)) CheckText(*text, "text value");
  }
}

}  // namespace

MemoryKeyValueStore::MemoryKeyValueStore(StoreValues values) {
  ReplaceValues(std::move(values));
}

bool MemoryKeyValueStore::HasKey(const std::string& key) const {
  return values_.contains(key);
}

int MemoryKeyValueStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* value = std::get_if<int>(&it->second);
  // The pointer is null when the entry holds a text, so a key set to the text "12" gives
  // `fallback`, not 12.
  return value != nullptr ? *value : fallback;
}

std::string MemoryKeyValueStore::GetString(const std::string& key,
                                           const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : fallback;
}

void MemoryKeyValueStore::SetInt(const std::string& key, int value) {
  CheckText(key, "key");
  // Assigning through the variant also switches its kind, so a text stored here before is gone.
  values_[key] = value;
}

void MemoryKeyValueStore::SetString(const std::string& key, const std::string& value) {
  CheckText(key, "key");
  // Both checks come before operator[], which would otherwise already have added an entry for a
  // new key.
  CheckText(value, "text value");
  values_[key] = value;
}

void MemoryKeyValueStore::DeleteKey(const std::string& key) {
  values_.erase(key);
}

void MemoryKeyValueStore::DeleteAll() {
  // The count of saves is kept.
  values_.clear();
}

bool MemoryKeyValueStore::Save() {
  ++saveCount_;
  return true;
}

void MemoryKeyValueStore::ReplaceValues(StoreValues values) {
  CheckValues(values);
  values_ = std::move(values);
}

}  // namespace engine
