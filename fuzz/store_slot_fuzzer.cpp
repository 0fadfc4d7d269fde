// Fuzz target: one slot file of the key-value store, read as the store reads it at start-up:
// StoreSlot::Decode, then the store text after the header.
//
// For every input: a slot that is not intact is refused with a StoreSlotError naming the file;
// an intact one is exactly what StoreSlot::Encode writes for its save number and text (so no
// two files read as the same slot); its text gives values or a StorageError, nothing else; and
// those values are written and read back unchanged.

#include <cstdint>
#include <string>

#include "engine/storage/file_key_value_store.h"
#include "engine/storage/storage_error.h"
#include "engine/storage/store_slot.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/store_checks.h"

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  return fuzz::MutateSlot(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::Text(data, size);
  const std::string name = "store-a.slot";
  fuzz::LogGuard log;
  engine::StoreSlot slot;
  try {
    slot = engine::StoreSlot::Decode(bytes, name);
  } catch (const engine::StoreSlotError& e) {
    fuzz::Check(std::string_view(e.what()).starts_with(name + ": "),
                "a slot error does not name the file");
    return 0;
  }
  fuzz::Check(engine::StoreSlot::Encode(slot.sequence, slot.body) == bytes,
              "a slot read as valid is not what its save number and text encode to");

  engine::StoreValues values;
  try {
    values = engine::FileKeyValueStore::Deserialize(slot.body, name);
  } catch (const engine::StorageError&) {
    return 0;
  }
  fuzz::CheckStoreValuesRoundTrip(values);
  return 0;
}
