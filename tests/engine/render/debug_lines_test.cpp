// Debug lines: lifetimes in real time, one-frame lines, and clearing with the scene.

#include <gtest/gtest.h>

#include "engine/render/debug_lines.h"
#include "engine/runtime/time.h"
#include "tests/support/engine_test.h"
#include "tests/support/probe.h"

namespace render_test {
namespace {

using engine::Color;
using engine::DebugLines;

// Checks how long lines drawn through the static DebugLines::DrawLine stay in the list that
// DebugLines::Current() holds. The tests draw, let frames or seconds pass or load another scene,
// and then compare the number of listed lines.
class DebugLinesTest : public testing_support::EngineTest {
 protected:
  int Count() const { return static_cast<int>(DebugLines::Current().Lines().size()); }
};

TEST_F(DebugLinesTest, ALineLivesForItsDurationOfRealTime) {
  engine::Time::SetTimeScale(0.25f);  // lifetimes do not follow the time scale
  DebugLines::DrawLine({0, 0, 0}, {0, 0, 5}, Color{0, 1, 1, 1}, 1.0f);
  Frames(1);
  ASSERT_EQ(Count(), 1);
  const engine::DebugLine& line = DebugLines::Current().Lines()[0];
  EXPECT_EQ(line.to, engine::Vec3(0, 0, 5));
  EXPECT_EQ(line.color, (Color{0, 1, 1, 1}));

  // The first frame and these 0.9 s stay below the 1.0 s duration; the next 0.2 s go past it.
  // Counted at scale 0.25, 1.1 s would be only about 0.275 s and the line would still be listed.
  Seconds(0.9);
  EXPECT_EQ(Count(), 1);
  Seconds(0.2);
  EXPECT_EQ(Count(), 0);
}

TEST_F(DebugLinesTest, AZeroDurationLineIsShownInTheFrameThatDrewIt) {
  auto& drawer = Create("Drawer").AddComponent<testing_support::Probe>();
  drawer.onUpdate = [&] {
    DebugLines::DrawLine({0, 0, 0}, {1, 0, 0}, Color::Red(), 0.0f);
    DebugLines::DrawLine({0, 0, 0}, {2, 0, 0}, Color::Red(), 10.0f);
    drawer.onUpdate = nullptr;
  };
  Frames(1);
  EXPECT_EQ(Count(), 2);
  // The next frame drops the zero-duration line. The end point's x of 2 shows that the 10 s line
  // is the survivor.
  Frames(1);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(DebugLines::Current().Lines()[0].to.x, 2.0f);
}

TEST_F(DebugLinesTest, LinesGoWithTheScene) {
  DebugLines::DrawLine({0, 0, 0}, {1, 0, 0}, Color::Red(), 10.0f);
  Eng().LoadSceneFrom("Next", [](engine::Scene&) {});
  EXPECT_EQ(Count(), 0);
}

}  // namespace
}  // namespace render_test
