// ReadDecimal must accept and read exactly what std::from_chars does natively (it replaces it
// where a C++ library has none).
#include "engine/core/read_decimal.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "engine/core/shortest_text.h"

namespace engine {
namespace {

// Holds ReadDecimal against std::from_chars on the same word, first for acceptance and then for
// the value. from_chars is content with a leading part, so it counts as accepting only when it
// stopped at the end of the word: for 1.2.3 it reads 1.2 and stops, which makes refusal the
// expected answer. One test feeds this check hand-picked words, the other the shortest texts of
// random floats.
template <typename T>
void ExpectAsFromChars(const std::string& word) {
  T expected = 7, actual = 7;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), expected);
  const bool expectedOk = error == std::errc() && end == word.data() + word.size();
  const bool ok = ReadDecimal(word, actual);
  EXPECT_EQ(ok, expectedOk) << '"' << word << '"';
  // A NaN has many bit patterns, so for one only acceptance is compared.
  if (ok && expectedOk && !std::isnan(expected)) {
    // Comparing bits tells -0 from 0, which == would not; widening a float to double is exact, so
    // one comparison serves both types.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(actual)),
              std::bit_cast<std::uint64_t>(static_cast<double>(expected)))
        << '"' << word << '"';
  }
}

TEST(ReadDecimalTest, ChosenWordsReadAsFromChars) {
  const char* words[] = {"0",
                         "-0",
                         "1",
                         "0.016666668",
                         "1e5",
                         "1E+5",
                         "2.5e-3",
                         ".5",
                         "5.",
                         "-.5",
                         "+1",
                         " 1",
                         "1 ",
                         "",
                         "-",
                         ".",
                         "e5",
                         "1e",
                         "1e+",
                         "1.2.3",
                         "0x10",
                         "inf",
                         "-inf",
                         "nan",
                         "INF",
                         "1e39",
                         "1e-50",
                         "1e400",
                         "1e-400",
                         "3.4028235e38",
                         "3.4028236e38",
                         "00012",
                         "1,5",
                         "12abc"};
  for (const char* word : words) {
    // The range depends on the type: 1e39 is too large for a float but an ordinary double.
    ExpectAsFromChars<float>(word);
    ExpectAsFromChars<double>(word);
  }
}

// The texts that recordings hold: the shortest text of random values reads back as from_chars
// reads it.
TEST(ReadDecimalTest, ShortestTextsReadAsFromChars) {
  std::mt19937 random(3);
  for (int i = 0; i < 20000; ++i) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(value)) continue;
    const std::string text = ShortestText(value);
    ExpectAsFromChars<float>(text);
    float read = 0;
    // The check above also passes when both readers refuse, so acceptance is required before the
    // value is compared.
    ASSERT_TRUE(ReadDecimal(text, read)) << text;
    EXPECT_EQ(read, value) << text;
  }
}

}  // namespace
}  // namespace engine
