#pragma once
// What the store fuzz targets share: the check that values read from a store text write back
// into a text that reads as the same values, and the mutation that gives a slot file a header
// that fits its text again.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/storage/memory_key_value_store.h"

namespace fuzz {

/// Fails unless `values` (read from a store text) are values a store can hold and, written as
/// a store text and as a slot, read back as themselves.
void CheckStoreValuesRoundTrip(const engine::StoreValues& values);

/// When `bytes` starts like a slot, rewrites its header to announce the text after it, with the
/// header's save number when it can be read (0 otherwise), so that mutations of a slot's text
/// are not all refused at its checksum. Returns whether it rewrote anything.
bool FitSlotHeader(std::string& bytes);

/// libFuzzer's mutation of `data` with FitSlotHeader applied, by `seed`, to half of the results.
std::size_t MutateSlot(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                       unsigned int seed);

}  // namespace fuzz
