// Animation shortcuts: float parameters by name, playback speed, and a parameter the controller
// does not have.

#include <gtest/gtest.h>

#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_controller_loader.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/time.h"
#include "engine/tween/animation_tweens.h"
#include "engine/tween/tweens.h"
#include "tests/support/engine_test.h"

namespace {

namespace tw = engine::tween;
using tw::Ease;

class AnimationTweensTest : public testing_support::EngineTest {
 protected:
  // The controller has one Float parameter that starts at 1 and one Int parameter, so the tests
  // can ask for a fitting name, an unknown name and a name of the wrong type.
  engine::AnimationController& MakeController() {
    auto& controller = Create("actor").AddComponent<engine::AnimationController>();
    controller.SetController(engine::ParseAnimationController(
        R"({"name": "Actor",
            "parameters": [{"name": "SlowmoFactor", "type": "Float", "defaultFloat": 1},
                           {"name": "Movement", "type": "Int"}],
            "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]}],
            "clips": [{"name": "Idle", "length": 1, "loop": true}]})",
        "actor.json"));
    return controller;
  }
};

TEST_F(AnimationTweensTest, FloatParameterFromItsCurrentValue) {
  auto& controller = MakeController();
  tw::AnimationFloat(controller, "SlowmoFactor", 0.015f, 0.75f).SetEase(Ease::Linear);
  Seconds(0.25);
  // The tween covers 1 - 0.015 = 0.985 in 0.75 s. After 0.25 s a third of that is done, which
  // leaves about 0.672.
  EXPECT_NEAR(controller.GetFloat("SlowmoFactor"), 1.0f - 0.985f / 3.0f, 1e-3f);
  Seconds(0.5);
  // Compared exactly: the last update must write the end value itself, not a result with rounding
  // error.
  EXPECT_EQ(controller.GetFloat("SlowmoFactor"), 0.015f);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(AnimationTweensTest, PlaybackSpeedInScaledTime) {
  auto& controller = MakeController();
  engine::Time::SetTimeScale(0.5f);
  tw::AnimationSpeed(controller, 0, 1.2f).SetEase(Ease::Linear);
  // At a time scale of 0.5, 1.2 s of frames advance the tween by 0.6 s, half of its duration, so
  // the speed is halfway from 1 to 0. The full run takes 2.4 s.
  Seconds(1.2);
  EXPECT_NEAR(controller.GetSpeed(), 0.5f, 1e-3f);
  Seconds(1.2);
  EXPECT_EQ(controller.GetSpeed(), 0.0f);
}

TEST_F(AnimationTweensTest, MissingOrMistypedParameterWarnsOnceAndGivesADeadTween) {
  auto& controller = MakeController();
  tw::Tween missing = tw::AnimationFloat(controller, "Nope", 1, 0.5f);
  tw::Tween mistyped = tw::AnimationFloat(controller, "Movement", 1, 0.5f);
  // The caller still gets a handle it can query, but the tween behind it is already dead.
  EXPECT_FALSE(missing.IsActive());
  EXPECT_FALSE(mistyped.IsActive());
  Seconds(1.0);
  // One warning for each of the two calls. The count is taken after a second of frames, so a
  // warning repeated on every update would show up here.
  EXPECT_EQ(Warnings().size(), 2u);
  EXPECT_EQ(controller.GetInteger("Movement"), 0);
}

}  // namespace
