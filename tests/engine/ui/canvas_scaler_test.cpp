// CanvasScaler: how many pixels one canvas unit covers on a screen, so that the authored
// reference size fits whole; and which scaler of a scene counts.

#include <gtest/gtest.h>

#include "engine/ui/canvas_scaler.h"
#include "tests/support/engine_test.h"

namespace {

class CanvasScalerTest : public testing_support::EngineTest {};

TEST_F(CanvasScalerTest, TheReferenceFitsTheScreenWhole) {
  struct Case {
    engine::Vec2 reference, screen;
    float scale;
  };
  for (const Case& c : {
           Case{{1080, 1920}, {540, 960}, 0.5f},       // the same shape, half the pixels
           Case{{1080, 1920}, {1080, 1920}, 1.0f},     // the reference itself
           Case{{1080, 1920}, {1280, 720}, 0.375f},    // landscape: the height decides
           Case{{1080, 1920}, {2160, 1920}, 1.0f},     // wider: the height decides
           Case{{1080, 1920}, {360, 1920}, 1.0f / 3},  // narrower: the width decides
           Case{{0, 1920}, {540, 960}, 1.0f},          // no reference area: pixels
           Case{{1080, 1920}, {0, 0}, 1.0f},           // no screen yet: pixels
       }) {
    engine::CanvasScaler& scaler = Create("Canvas").AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = c.reference;
    EXPECT_FLOAT_EQ(scaler.ScaleFactor(c.screen), c.scale)
        << c.reference.x << "x" << c.reference.y << " on " << c.screen.x << "x" << c.screen.y;
  }
}

TEST_F(CanvasScalerTest, TheFirstEnabledScalerOnAnActiveObjectCounts) {
  const engine::Vec2 screen{540, 960};
  EXPECT_FLOAT_EQ(engine::CanvasScaler::SceneScaleFactor(ActiveScene(), screen), 1.0f);
  engine::SceneObject& hidden = Create("Hidden");
  hidden.AddComponent<engine::CanvasScaler>().referenceResolution = {270, 480};
  hidden.SetActive(false);
  engine::CanvasScaler& off = Create("Off").AddComponent<engine::CanvasScaler>();
  off.referenceResolution = {270, 480};
  off.SetEnabled(false);
  EXPECT_FLOAT_EQ(engine::CanvasScaler::SceneScaleFactor(ActiveScene(), screen), 1.0f);
  Create("Canvas").AddComponent<engine::CanvasScaler>();
  EXPECT_FLOAT_EQ(engine::CanvasScaler::SceneScaleFactor(ActiveScene(), screen), 0.5f);
}

}  // namespace
