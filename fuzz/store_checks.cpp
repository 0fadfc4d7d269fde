/*
 * Holds the oracle and the mutation shared by the store fuzz targets. The round trip goes from
 * values through store text to a slot and back, and a StorageError at any stage is turned into a
 * failure that names the stage. The mutator works the other way: it lets libFuzzer change the raw
 * bytes first, then may have the header rebuilt around whatever text resulted.
 */
#include "fuzz/store_checks.h"

#include <cstring>

#include "engine/storage/file_key_value_store.h"
#include "engine/storage/store_slot.h"
#include "fuzz/fuzz_support.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace fuzz {

void CheckStoreValuesRoundTrip(const engine::StoreValues& values) {
  try {
    engine::MemoryKeyValueStore store(values);
  } catch (const engine::StorageError& e) {
    Fail(std::string("values read from a store text cannot be held: ") + e.what());
  }
  std::string text;
  try {
    text = engine::FileKeyValueStore::Serialize(values);
  } catch (const engine::StorageError& e) {
    Fail(std::string("values read from a store text cannot be written: ") + e.what());
  }
  try {
    Check(engine::FileKeyValueStore::Deserialize(text, "written") == values,
          "a written store text reads as other values: " + text);
    const engine::StoreSlot slot =
        engine::StoreSlot::Decode(engine::StoreSlot::Encode(7, text), "written");
    Check(slot.sequence == 7 && slot.body == text, "a written slot reads as another");
  } catch (const engine::StorageError& e) {
    Fail(std::string("a written store text does not read back: ") + e.what());
  }
}

bool FitSlotHeader(std::string& bytes) {
  constexpr std::string_view kStart = "sightline-store/1 seq=";
  // The length test also keeps the substr below from throwing on input shorter than a header.
  if (bytes.size() < engine::StoreSlot::kHeaderBytes || !bytes.starts_with(kStart)) return false;
  std::uint64_t sequence = 0;
  for (std::size_t i = kStart.size(); i < kStart.size() + 20; ++i) {
    if (bytes[i] < '0' || bytes[i] > '9') {
      sequence = 0;
      break;
    }
    const auto digit = static_cast<std::uint64_t>(bytes[i] - '0');
    // Tests for overflow before multiplying: 18446744073709551615 passes as the largest value,
    // while the same digits ending in 6 fall back to 0.
    if (sequence > (UINT64_MAX - digit) / 10) {
      sequence = 0;
      break;
    }
    sequence = sequence * 10 + digit;
  }
  bytes = engine::StoreSlot::Encode(
      sequence, std::string_view(bytes).substr(engine::StoreSlot::kHeaderBytes));
  return true;
}

std::size_t MutateSlot(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                       unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  if (seed % 2 == 0) return size;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // The plain mutation is still in the buffer, so it stands when no header fits or the rebuilt
  // slot would exceed maxSize.
  if (!FitSlotHeader(bytes) || bytes.size() > maxSize) return size;
  std::memcpy(data, bytes.data(), bytes.size());
  return bytes.size();
}

}  // namespace fuzz
