// The engine's seeded generator: the same seed gives the same numbers (also the same as a
// reference implementation of xoshiro256** seeded through splitmix64, so that runs recorded on
// one build replay on another), and every draw stays in its range.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/runtime/random.h"

namespace {

using engine::Random;

TEST(RandomTest, ASeedGivesItsOwnSequenceEveryTime) {
  Random a(1);
  EXPECT_EQ(a.Next(), 0xb3f2af6d0fc710c5ull);
  EXPECT_EQ(a.Next(), 0x853b559647364ceaull);
  EXPECT_EQ(a.Next(), 0x92f89756082a4514ull);
  Random zero(0);  // no seed leaves the generator stuck
  EXPECT_EQ(zero.Next(), 0x99ec5f36cb75f2b4ull);
  EXPECT_EQ(zero.Next(), 0xbf6e1f784956452aull);

  a.Seed(42);
  Random b(42);
  std::vector<double> first, second;
  for (int i = 0; i < 100; ++i) {
    first.push_back(a.Value());
    second.push_back(b.Value());
  }
  EXPECT_EQ(first, second);
  Random other(43);
  EXPECT_NE(other.Value(), first[0]);
}

TEST(RandomTest, DrawsStayInTheirRanges) {
  Random random(7);
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) {
    const double value = random.Value();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
    const double ranged = random.Range(-2.5, 4.0);
    ASSERT_GE(ranged, -2.5);
    ASSERT_LT(ranged, 4.0);
    const int whole = random.RangeInt(-3, 4);
    ASSERT_GE(whole, -3);
    ASSERT_LT(whole, 4);
    seen.insert(whole);
    const int wide = random.RangeInt(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
  EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
  // Empty ranges give their lower end.
  EXPECT_EQ(random.Range(5.0, 5.0), 5.0);
  EXPECT_EQ(random.Range(5.0, 1.0), 5.0);
  EXPECT_EQ(random.RangeInt(9, 9), 9);
  EXPECT_EQ(random.RangeInt(9, -9), 9);
}

TEST(RandomTest, ChanceFollowsItsProbability) {
  Random random(3);
  int hits = 0;
  for (int i = 0; i < 20000; ++i) {
    EXPECT_FALSE(random.Chance(0.0));
    EXPECT_FALSE(random.Chance(-1.0));
    EXPECT_FALSE(random.Chance(std::nan("")));
    EXPECT_TRUE(random.Chance(1.0));
    if (random.Chance(0.25)) ++hits;
  }
  EXPECT_NEAR(hits / 20000.0, 0.25, 0.02);
}

}  // namespace
