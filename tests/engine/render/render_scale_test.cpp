// The render scale against simulated devices whose frame time is a fixed cost plus a cost per
// pixel (the square of the scale), shown no faster than a 60 Hz display.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/render_scale.h"

namespace render_test {
namespace {

using engine::RenderScale;

constexpr double kDisplay = 1.0 / 60.0;

struct Device {
  double fixedSeconds;
  double fullScaleSeconds;  // the per-pixel cost of a frame at scale 1
  double FrameAt(double scale) const {
    return std::max(kDisplay, fixedSeconds + fullScaleSeconds * scale * scale);
  }
};

// Plays `frames` frames on `device`; returns how often the scale changed.
int Play(RenderScale& scale, const Device& device, int frames) {
  int changes = 0;
  for (int i = 0; i < frames; ++i)
    if (scale.AddFrame(device.FrameAt(scale.Scale()))) ++changes;
  return changes;
}

TEST(RenderScaleTest, SettlesOnAScaleThatHoldsTheTargetAndStaysThere) {
  struct Case {
    const char* what;
    Device device;
  };
  const Case cases[] = {
      {"a pixel ratio of 1 in software", {0.011, 0.012}},
      {"a pixel ratio of 2 in software", {0.011, 0.050}},
      {"a pixel ratio of 3 in software", {0.011, 0.113}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderScale::Settings settings;
    settings.floor = 0.2;
    RenderScale scale(settings);
    Play(scale, c.device, 60 * 20);
    const double settled = scale.Scale();
    EXPECT_LT(settled, 1.0);
    EXPECT_GE(settled, scale.GetSettings().floor);
    // It holds 60 frames a second at the scale it picked ...
    EXPECT_LE(c.device.FrameAt(settled), kDisplay * 1.04);
    // ... is not needlessly low (a raise would be too slow) ...
    EXPECT_GT(c.device.FrameAt(settled * 1.1), kDisplay * 1.04);
    // ... and tries higher scales less and less often: a minute shows at most a few tries.
    EXPECT_LE(Play(scale, c.device, 60 * 60), 6);
    EXPECT_LE(c.device.FrameAt(scale.Scale()), kDisplay * 1.04);
  }
}

TEST(RenderScaleTest, ADeviceFarTooSlowAtFirstHoldsTheTargetWithinSeconds) {
  RenderScale::Settings settings;
  settings.floor = 0.2;
  RenderScale scale(settings);
  // A pixel ratio of 3 in software on a busy machine: 7.6 frames a second at full scale.
  const Device slow{0.011, 0.120};
  double seconds = 0;
  while (seconds < 60 && slow.FrameAt(scale.Scale()) > kDisplay * 1.04) {
    seconds += slow.FrameAt(scale.Scale());
    scale.AddFrame(slow.FrameAt(scale.Scale()));
  }
  EXPECT_LT(seconds, 8.0) << "at scale " << scale.Scale();
}

TEST(RenderScaleTest, NeverGoesBelowItsFloor) {
  RenderScale::Settings settings;
  settings.floor = 0.4;
  RenderScale scale(settings);
  const Device hopeless{0.030, 0.2};
  Play(scale, hopeless, 60 * 30);
  EXPECT_DOUBLE_EQ(scale.Scale(), 0.4);

  // A floor raised later (another screen) lifts the scale at once.
  scale.SetFloor(0.6);
  EXPECT_DOUBLE_EQ(scale.Scale(), 0.6);
}

TEST(RenderScaleTest, ComesBackToFullScaleWhenTheDeviceIsFastAgain) {
  RenderScale scale;
  const Device busy{0.011, 0.113};
  Play(scale, busy, 60 * 10);
  ASSERT_LT(scale.Scale(), 0.6);
  const Device idle{0.002, 0.010};
  Play(scale, idle, 60 * 60);
  EXPECT_DOUBLE_EQ(scale.Scale(), 1.0);
}

TEST(RenderScaleTest, ASingleStallOrAFastDeviceKeepsFullScale) {
  RenderScale scale;
  const Device fast{0.002, 0.010};
  for (int i = 0; i < 60 * 30; ++i) {
    // Every second window has one frame of a quarter second (a tab switch, a collection).
    const double seconds = i % 60 == 7 ? 0.25 : fast.FrameAt(scale.Scale());
    EXPECT_FALSE(scale.AddFrame(seconds)) << "frame " << i;
  }
  EXPECT_DOUBLE_EQ(scale.Scale(), 1.0);
}

}  // namespace
}  // namespace render_test
