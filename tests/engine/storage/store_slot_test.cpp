#include "engine/storage/store_slot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::StoreSlot;
using engine::StoreSlotError;

const std::string kBody = "{\"GdprConsent\": 1, \"p\": \"{}\"}\n";

// The error Decode raises for `bytes`; fails the test when it decodes.
StoreSlotError DecodeError(const std::string& bytes) {
  try {
    StoreSlot::Decode(bytes, "slot");
  } catch (const StoreSlotError& e) {
    return e;
  }
  ADD_FAILURE() << "decoded: " << bytes;
  return StoreSlotError("", std::nullopt);
}

TEST(StoreSlotTest, TheFormatIsAFixedHeaderThenTheText) {
  // Pinned: files written by one build must be read by the next. The checksum is zlib's CRC-32
  // of the header up to "crc32=" and the text.
  const std::string slot = StoreSlot::Encode(42, kBody);
  EXPECT_EQ(slot,
            "sightline-store/1 seq=00000000000000000042 bytes=0000000030 crc32=67647c64\n" + kBody);
  EXPECT_EQ(slot.size(), StoreSlot::kHeaderBytes + kBody.size());

  for (const auto& [sequence, body] : std::vector<std::pair<std::uint64_t, std::string>>{
           {42, kBody},
           {0, ""},
           {UINT64_MAX, std::string("nul\0and\nbytes\xff", 14)},
           {7, std::string(100000, 'x')}}) {
    const StoreSlot decoded = StoreSlot::Decode(StoreSlot::Encode(sequence, body), "slot");
    EXPECT_EQ(decoded.sequence, sequence);
    EXPECT_EQ(decoded.body, body);
  }
}

TEST(StoreSlotTest, EveryDamagedOrShortenedSlotIsRefused) {
  const std::string slot = StoreSlot::Encode(9, kBody);
  // Any one byte changed, wherever it is.
  for (std::size_t i = 0; i < slot.size(); ++i) {
    for (unsigned char flip : {0x01, 0x20, 0x80}) {
      std::string damaged = slot;
      damaged[i] = static_cast<char>(damaged[i] ^ flip);
      EXPECT_THROW(StoreSlot::Decode(damaged, "slot"), StoreSlotError) << "byte " << i;
    }
  }
  // Cut short at any length, or followed by more bytes.
  for (std::size_t length = 0; length < slot.size(); ++length)
    EXPECT_THROW(StoreSlot::Decode(slot.substr(0, length), "slot"), StoreSlotError) << length;
  EXPECT_THROW(StoreSlot::Decode(slot + "x", "slot"), StoreSlotError);
  // A header copied onto a text of the same length that it was not written for.
  std::string swapped = slot;
  swapped[StoreSlot::kHeaderBytes + 2] = 'X';
  EXPECT_THROW(StoreSlot::Decode(swapped, "slot"), StoreSlotError);
}

TEST(StoreSlotTest, ErrorsSayWhatIsWrongAndTheSaveNumberWhenTheHeaderIsIntact) {
  const std::string slot = StoreSlot::Encode(9, kBody);
  std::string badChecksum = slot;
  badChecksum.back() = '\r';
  std::string badDigit = slot;
  badDigit[30] = 'x';  // inside the save number
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
    std::optional<std::uint64_t> headerSequence;
  };
  const std::vector<Case> cases = {
      {"empty", "", "slot: not a store slot", std::nullopt},
      {"other data", "{\"p\": 1}", "slot: not a store slot", std::nullopt},
      {"a header cut short", slot.substr(0, 40), "slot: cut short inside its header", std::nullopt},
      {"a newer format", "sightline-store/2 seq=" + std::string(60, '0'),
       "slot: a store slot of format \"2\", which this build cannot read", std::nullopt},
      {"a damaged number", badDigit, "slot: its header is damaged", std::nullopt},
      {"a text cut short", slot.substr(0, slot.size() - 5),
       "slot: cut short: it holds 25 of the 30 bytes its header announces", 9},
      {"bytes after the text", slot + "xy", "slot: it has 2 bytes more than its header announces",
       9},
      {"a damaged text", badChecksum, "slot: its checksum does not match its contents", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StoreSlotError error = DecodeError(c.bytes);
    EXPECT_TRUE(std::string(error.what()).starts_with(c.message)) << error.what();
    EXPECT_EQ(error.HeaderSequence(), c.headerSequence);
  }
}

TEST(StoreSlotTest, TheSourceInAMessageCannotBreakTheLine) {
  try {
    StoreSlot::Decode("junk", "a\nb\x1b[2J");
    FAIL() << "decoded";
  } catch (const StoreSlotError& e) {
    EXPECT_EQ(std::string(e.what()).find_first_of("\n\x1b"), std::string::npos) << e.what();
  }
}

}  // namespace
