// Frame profile: measured only while profiling is on, one figure per section of the frame.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/runtime/frame_profile.h"
#include "tests/support/engine_test.h"

namespace {

using engine::FrameProfile;
using engine::FrameSection;

// Gives the Update section real work, so its measured time can be expected strictly above zero
// rather than merely not negative.
class Busy : public engine::Behaviour {
 public:
  void Update() override {
    // The volatile reads and writes must really happen, so the optimiser cannot drop the loop and
    // leave Update with nothing to measure.
    volatile double x = 0;
    for (int i = 0; i < 20000; ++i) x = x + 1.0;
  }
};

class FrameProfileTest : public testing_support::EngineTest {};

TEST_F(FrameProfileTest, SectionsAreMeasuredOnlyWhileProfiling) {
  Create("busy").AddComponent<Busy>();
  Frames(2);
  EXPECT_EQ(Eng().LastFrameProfile().Total(), 0.0);

  Eng().SetProfiling(true);
  Frames(1);
  // Held as a copy, because the last check compares it with what the engine reports after one more
  // frame.
  const FrameProfile profile = Eng().LastFrameProfile();
  EXPECT_GT(profile.Seconds(FrameSection::Update), 0.0);
  for (double s : profile.seconds) EXPECT_GE(s, 0.0);
  EXPECT_DOUBLE_EQ(profile.Total(), [&] {
    double sum = 0;
    for (double s : profile.seconds) sum += s;
    return sum;
  }());

  // Turning it off keeps the last measured frame.
  Eng().SetProfiling(false);
  Frames(1);
  EXPECT_EQ(Eng().LastFrameProfile().seconds, profile.seconds);
}

TEST(FrameProfileNames, EverySectionHasItsOwnName) {
  std::set<std::string> names;
  for (int i = 0; i < FrameProfile::kSectionCount; ++i)
    names.insert(FrameProfile::Name(static_cast<FrameSection>(i)));
  // The set drops duplicates, so two sections sharing a name would leave it smaller than the
  // section count.
  EXPECT_EQ(names.size(), static_cast<size_t>(FrameProfile::kSectionCount));
  // A single section named "?" would still pass the size check, hence this separate one.
  EXPECT_EQ(names.count("?"), 0u);
}

}  // namespace
