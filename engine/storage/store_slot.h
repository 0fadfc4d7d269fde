#pragma once
// StoreSlot: the format of one slot file of the file key-value store. A slot is a one-line
// header followed by the store's JSON text:
//
//   sightline-store/1 seq=00000000000000000042 bytes=0000000030 crc32=67647c64\n
//   {"GdprConsent": 1, "p": "{}"}\n
//
// `seq` counts the saves (the newer of two slots has the larger one), `bytes` is the exact length
// of the text after the header, and `crc32` is the CRC-32 (zlib's) of the header up to and
// including "crc32=" followed by that text, so that a slot cut short, torn by a crash or damaged
// in any of its fields reads as invalid. The fields have fixed widths, so the header is always
// kHeaderBytes long.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/storage_error.h"

namespace engine {

/// Raised by StoreSlot::Decode; says what is wrong with the slot.
class StoreSlotError : public StorageError {
 public:
  StoreSlotError(std::string message, std::optional<std::uint64_t> headerSequence)
      : StorageError(std::move(message)), headerSequence_(headerSequence) {}
  /// The sequence number of the header when the header itself could be read (the text after it
  /// may still be cut short or damaged).
  std::optional<std::uint64_t> HeaderSequence() const { return headerSequence_; }

 private:
  std::optional<std::uint64_t> headerSequence_;
};

struct StoreSlot {
  /// The length of every slot header, newline included.
  static constexpr std::size_t kHeaderBytes = 75;

  std::uint64_t sequence = 0;
  std::string body;

  /// The slot file's bytes for `body` saved as save number `sequence`. Throws StorageError when
  /// `body` is longer than the header can say (10 digits).
  static std::string Encode(std::uint64_t sequence, std::string_view body);
  /// Reads a slot file's bytes. Throws StoreSlotError, starting with `source`, when they are not
  /// a complete, intact slot of this format.
  static StoreSlot Decode(std::string_view bytes, std::string_view source);
};

}  // namespace engine
