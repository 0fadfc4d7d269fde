// Fuzz target: the key-value store's JSON text, the text of a slot after its header and the
// whole of "store.json" as earlier builds wrote it (FileKeyValueStore::Deserialize).
//
// For every input: the text gives values or a StorageError, nothing else, and the values are
// written and read back unchanged.

#include <cstdint>
#include <string>

#include "engine/storage/file_key_value_store.h"
#include "engine/storage/storage_error.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/store_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::LogGuard log;
  engine::StoreValues values;
  try {
    values = engine::FileKeyValueStore::Deserialize(fuzz::Text(data, size), "store.json");
  } catch (const engine::StorageError& e) {
    fuzz::Check(std::string_view(e.what()).starts_with("store.json: "),
                "a store text error does not name the file");
    return 0;
  }
  fuzz::CheckStoreValuesRoundTrip(values);
  return 0;
}
