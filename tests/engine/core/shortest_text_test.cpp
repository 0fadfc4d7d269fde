// ShortestText must print what std::to_chars prints natively (it replaces it where a C++
// library has none), so these tests compare the two on chosen and on many random values.
#include "engine/core/shortest_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace engine {
namespace {

// Compares ShortestText with std::to_chars as text, so the digits, the choice between plain and
// exponent notation and the sign of zero all have to agree. Reference supplies the expected text
// for hand-picked values, random bit patterns and every power of two. Values that are not finite
// have fixed expected texts instead, and WidenShortest is checked by the double it returns.
template <typename T>
std::string Reference(T value) {
  char text[64];
  // to_chars writes no terminating zero, so the string has to be cut at end.
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  EXPECT_EQ(error, std::errc());
  return std::string(text, end);
}

TEST(ShortestTextTest, ChosenFloatsPrintAsToChars) {
  const float cases[] = {0.0f, -0.0f, 0.1f, 1.0f, -1.5f, 100.0f, 1e7f, 1.5e7f, 123456789.0f, 1e-5f,
                         1e-4f, 0.001f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 8388608.0f,
                         16777216.0f, 0.3f, 2.5e-3f, 1e10f, 1e21f,
                         // Powers of two, where the gap below is half the gap above.
                         std::ldexp(1.0f, 90), std::ldexp(1.0f, -90), std::ldexp(1.0f, 100),
                         std::ldexp(1.0f, -126), std::ldexp(1.0f, 127), std::ldexp(1.0f, 33)};
  for (float value : cases) EXPECT_EQ(ShortestText(value), Reference(value)) << value;
}

TEST(ShortestTextTest, ChosenDoublesPrintAsToChars) {
  // 9007199254740993 is 2^53 + 1, which no double can hold: the literal becomes 9007199254740992,
  // and that is the value printed.
  const double cases[] = {0.0,
                          -0.0,
                          0.1,
                          1.0 / 3.0,
                          1e22,
                          1e23,
                          123456789012345680.0,
                          5e-324,
                          1e-7,
                          1e-5,
                          1e15,
                          1e16,
                          1e17,
                          1.7976931348623157e308,
                          2.2250738585072014e-308,
                          9007199254740993.0,
                          0.016666666666666666};
  for (double value : cases) EXPECT_EQ(ShortestText(value), Reference(value)) << value;
}

TEST(ShortestTextTest, NotFiniteValues) {
  EXPECT_EQ(ShortestText(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(ShortestText(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(ShortestText(std::numeric_limits<float>::quiet_NaN()), "nan");
  // NaN is unequal even to itself, so EXPECT_EQ could not check this.
  EXPECT_TRUE(std::isnan(WidenShortest(std::numeric_limits<float>::quiet_NaN())));
}

// Every bit pattern class: random floats over all exponents, and every power of two.
TEST(ShortestTextTest, RandomFloatsAndPowersOfTwoPrintAsToChars) {
  std::mt19937 random(7);
  int mismatches = 0;
  // Five mismatches end the loop, so a broken printer does not flood the log.
  for (int i = 0; i < 200000 && mismatches < 5; ++i) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (!std::isfinite(value)) continue;
    const std::string text = ShortestText(value);
    if (text != Reference(value)) {
      ADD_FAILURE() << text << " != " << Reference(value);
      ++mismatches;
    }
  }
  // From the smallest subnormal float, 2^-149, to the largest power of two a float holds, 2^127.
  for (int e = -149; e <= 127; ++e) {
    const float value = std::ldexp(1.0f, e);
    EXPECT_EQ(ShortestText(value), Reference(value)) << "2^" << e;
  }
}

TEST(ShortestTextTest, RandomDoublesAndPowersOfTwoPrintAsToChars) {
  std::mt19937_64 random(11);
  int mismatches = 0;
  for (int i = 0; i < 50000 && mismatches < 5; ++i) {
    const double value = std::bit_cast<double>(static_cast<std::uint64_t>(random()));
    if (!std::isfinite(value)) continue;
    const std::string text = ShortestText(value);
    if (text != Reference(value)) {
      ADD_FAILURE() << text << " != " << Reference(value);
      ++mismatches;
    }
  }
  // The same span for doubles: 2^-1074 is the smallest subnormal, 2^1023 the largest power of two.
  for (int e = -1074; e <= 1023; ++e) {
    const double value = std::ldexp(1.0, e);
    EXPECT_EQ(ShortestText(value), Reference(value)) << "2^" << e;
  }
}

TEST(ShortestTextTest, WidenKeepsTheFloatsShortestDigits) {
  // A plain cast of 0.1f to double gives 0.10000000149011612; the widened value must be the double
  // written 0.1.
  EXPECT_EQ(WidenShortest(0.1f), 0.1);
  EXPECT_EQ(WidenShortest(100.5f), 100.5);
  // The widened double need not equal the float's exact value, so the largest float is compared
  // after narrowing back.
  EXPECT_EQ(static_cast<float>(WidenShortest(3.4028235e38f)), 3.4028235e38f);
}

}  // namespace
}  // namespace engine
