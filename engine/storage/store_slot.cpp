/*
 * Converts between a sequence number with a store text and the bytes of one slot. Encode writes
 * the header fields in a fixed order and appends the text; Decode walks the same layout from the
 * front and throws at the first thing that does not fit. Both use the same labels and the same
 * Checksum, so a changed label or width affects slots already written. The widths also stand in
 * Encode's format strings and must agree with the digit constants.
 */
#include "engine/storage/store_slot.h"

#include <zlib.h>

#include <cstdio>
#include <limits>

#include "engine/core/escape_control.h"

namespace engine {
namespace {

constexpr std::string_view kMagic = "sightline-store/";
constexpr std::string_view kVersion = "1";
constexpr std::string_view kSequenceField = " seq=";
constexpr std::string_view kLengthField = " bytes=";
constexpr std::string_view kChecksumField = " crc32=";
// Twenty digits hold any 64-bit value: the largest, 18446744073709551615, has exactly twenty.
constexpr std::size_t kSequenceDigits = 20;
constexpr std::size_t kLengthDigits = 10;
constexpr std::size_t kChecksumDigits = 8;
// Everything the checksum covers before the text: the header up to and including "crc32=".
constexpr std::size_t kChecksummedHeaderBytes =
    kMagic.size() + kVersion.size() + kSequenceField.size() + kSequenceDigits +
    kLengthField.size() + kLengthDigits + kChecksumField.size();
// In numbers: 16 + 1 + 5 + 20 + 7 + 10 + 7 = 66 bytes under the checksum, then 8 digits and the
// newline make 75.
static_assert(kChecksummedHeaderBytes + kChecksumDigits + 1 == StoreSlot::kHeaderBytes);

// Feeding the header and then the body into one running CRC gives the same result as their joined
// bytes, without building a copy.
std::uint32_t Checksum(std::string_view header, std::string_view body) {
  uLong crc = ::crc32_z(0L, Z_NULL, 0);
  crc = ::crc32_z(crc, reinterpret_cast<const Bytef*>(header.data()), header.size());
  crc = ::crc32_z(crc, reinterpret_cast<const Bytef*>(body.data()), body.size());
  return static_cast<std::uint32_t>(crc);
}

// Reads exactly `digits` characters of `text` at `at` as a number in `base`; nothing when any of
// them is not a digit of that base (lowercase for hexadecimal) or the value overflows.
std::optional<std::uint64_t> ReadNumber(std::string_view text, std::size_t at, std::size_t digits,
                                        unsigned base) {
  // The caller must ensure that `at + digits` lies within `text`; Decode does so by checking the
  // header length first.
  std::uint64_t value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    const char c = text[i];
    unsigned digit = 0;
    if (c >= '0' && c <= '9')
      digit = static_cast<unsigned>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = static_cast<unsigned>(c - 'a') + 10;
    else
      return std::nullopt;
    // Tested before multiplying, as the product itself could wrap. For twenty nines, the value
    // after nineteen digits already exceeds (max - 9) / 10, so the last digit is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / base) return std::nullopt;
    value = value * base + digit;
  }
  return value;
}

// Whether `text` holds `field` at `at`; moves `at` past it.
bool Expect(std::string_view text, std::size_t& at, std::string_view field) {
  // On a mismatch `at` stays where it was.
  if (text.substr(at, field.size()) != field) return false;
  at += field.size();
  return true;
}

}  // namespace

std::string StoreSlot::Encode(std::uint64_t sequence, std::string_view body) {
  // The length field has ten digits (more than a 32-bit size can hold).
  if (static_cast<unsigned long long>(body.size()) > 9'999'999'999ULL)
    throw StorageError("a store text of " + std::to_string(body.size()) +
                       " bytes is too long for a slot");
  // Holds 20 + 7 + 10 = 37 characters and the terminator. The label goes through a std::string
  // because %s needs terminated text, which a string_view does not promise.
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%020llu%s%010llu",
                static_cast<unsigned long long>(sequence), std::string(kLengthField).c_str(),
                static_cast<unsigned long long>(body.size()));
  std::string slot;
  slot.reserve(kHeaderBytes + body.size());
  slot.append(kMagic)
      .append(kVersion)
      .append(kSequenceField)
      .append(numbers)
      .append(kChecksumField);
  char checksum[16];
  // At this point `slot` ends with "crc32=", exactly the part of the header that Decode passes to
  // Checksum.
  std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(Checksum(slot, body)));
  slot.append(checksum).append("\n").append(body);
  return slot;
}

StoreSlot StoreSlot::Decode(std::string_view bytes, std::string_view source) {
  const std::string name = EscapeControlCharacters(source);
  std::optional<std::uint64_t> sequence;
  // Captures `sequence` by reference, so each error carries what is known when it is thrown:
  // nothing until the header has been read, the number afterwards.
  const auto fail = [&](const std::string& problem) -> StoreSlotError {
    return StoreSlotError(name + ": " + problem, sequence);
  };

  // Only as much of the magic as there are bytes is compared, so a file holding just "sightl"
  // passes on to be reported as cut short. An empty one would match trivially and is therefore
  // tested separately.
  if (bytes.substr(0, kMagic.size()) != kMagic.substr(0, bytes.size()) || bytes.empty())
    throw fail("not a store slot (it does not start with \"" + std::string(kMagic) + "\")");
  // Every fixed offset used below is in range because of this check.
  if (bytes.size() < kHeaderBytes) throw fail("cut short inside its header");
  std::size_t at = kMagic.size();
  // Comes before the fields, so that another format is not reported as a damaged header. The space
  // must follow directly, or "10" would pass as "1".
  if (!Expect(bytes, at, kVersion) || bytes[at] != ' ') {
    const std::size_t end = bytes.find_first_of(" \n", at);
    throw fail("a store slot of format \"" +
               EscapeControlCharacters(bytes.substr(at, std::min<std::size_t>(end - at, 16))) +
               "\", which this build cannot read (it reads format " + std::string(kVersion) + ")");
  }
  std::optional<std::uint64_t> length;
  std::optional<std::uint64_t> checksum;
  const auto field = [&](std::string_view label, std::size_t digits, unsigned base) {
    if (!Expect(bytes, at, label)) return std::optional<std::uint64_t>();
    std::optional<std::uint64_t> value = ReadNumber(bytes, at, digits, base);
    at += digits;
    return value;
  };
  sequence = field(kSequenceField, kSequenceDigits, 10);
  // Each field is read only if the one before it was, so an empty `checksum` below stands for a
  // failure in any of the three.
  if (sequence) length = field(kLengthField, kLengthDigits, 10);
  if (length) checksum = field(kChecksumField, kChecksumDigits, 16);
  if (!checksum || !Expect(bytes, at, "\n")) {
    sequence.reset();  // a damaged header says nothing reliable
    throw fail("its header is damaged");
  }

  const std::string_view body = bytes.substr(kHeaderBytes);
  // Comparing lengths before the checksum lets the message tell a cut or overlong text from a
  // damaged one.
  if (body.size() < *length)
    throw fail("cut short: it holds " + std::to_string(body.size()) + " of the " +
               std::to_string(*length) + " bytes its header announces");
  if (body.size() > *length)
    throw fail("it has " + std::to_string(body.size() - *length) +
               " bytes more than its header announces");
  if (Checksum(bytes.substr(0, kChecksummedHeaderBytes), body) != *checksum)
    throw fail("its checksum does not match its contents (damaged, or written only in part)");
  return StoreSlot{*sequence, std::string(body)};
}

}  // namespace engine
