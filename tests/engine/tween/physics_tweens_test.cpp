// Rigid-body shortcuts: speed-based moves and jumps that advance in physics steps, and tweens
// of a body that is destroyed while they run.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/physics_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "tests/support/engine_test.h"

namespace {

namespace tw = engine::tween;
using engine::Vec3;
using tw::Ease;

class PhysicsTweensTest : public testing_support::EngineTest {
 protected:
  engine::Rigidbody& MakeBody(const Vec3& at) {
    auto& object = Create("walker");
    object.GetTransform().SetPosition(at);
    object.AddComponent<engine::BoxCollider>();
    auto& body = object.AddComponent<engine::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    return body;
  }
};

TEST_F(PhysicsTweensTest, SpeedBasedMoveAdvancesInPhysicsSteps) {
  auto& body = MakeBody({0, 0, 0});
  tw::Tween move = tw::BodyMove(body, {0, 0, 4}, 2).SetSpeedBased().SetEase(Ease::Linear);
  Eng().Step(0.01f);  // a frame without a physics step: the body stays
  EXPECT_EQ(body.GetPosition(), Vec3(0, 0, 0));
  Eng().StepFrames(50, 0.02f);  // one physics step a frame: 2 units per second
  EXPECT_NEAR(body.GetPosition().z, 2.0f, 1e-3f);
  EXPECT_FLOAT_EQ(move.Duration(), 2.0f);
  Eng().StepFrames(50, 0.02f);
  EXPECT_EQ(body.GetPosition(), Vec3(0, 0, 4));
  EXPECT_FALSE(move.IsActive());
}

TEST_F(PhysicsTweensTest, JumpHopsOverTheLineAndLandsOnTheEnd) {
  auto& body = MakeBody({0, 1, 0});
  bool landed = false;
  tw::BodyJump(body, {4, 1, 0}, 1.5f, 2, 4).SetSpeedBased().SetEase(Ease::Linear).OnComplete([&] {
    landed = true;
  });
  Eng().StepFrames(13, 0.02f);  // 0.26 s of 1 s: near the top of the first hop
  EXPECT_NEAR(body.GetPosition().x, 1.04f, 1e-3f);
  EXPECT_NEAR(body.GetPosition().y, 1.0f + 1.5f * 4 * 0.52f * 0.48f, 1e-3f);
  Eng().StepFrames(12, 0.02f);  // 0.5 s: between the hops, back on the line
  EXPECT_NEAR(body.GetPosition().y, 1.0f, 1e-3f);
  Eng().StepFrames(25, 0.02f);
  EXPECT_TRUE(landed);
  EXPECT_EQ(body.GetPosition(), Vec3(4, 1, 0));
}

TEST_F(PhysicsTweensTest, TransformJumpInNormalUpdates) {
  auto& object = Create("ball");
  tw::Jump(object.GetTransform(), {2, 0, 0}, 1, 1, 1).SetEase(Ease::Linear);
  Seconds(0.5);
  EXPECT_NEAR(object.GetTransform().GetPosition().x, 1.0f, 1e-3f);
  EXPECT_NEAR(object.GetTransform().GetPosition().y, 1.0f, 1e-3f);
  Seconds(0.5);
  EXPECT_EQ(object.GetTransform().GetPosition(), Vec3(2, 0, 0));
}

TEST_F(PhysicsTweensTest, BodyTweenDiesSilentlyWithItsBody) {
  auto& body = MakeBody({0, 0, 0});
  bool completed = false;
  tw::Tween move = tw::BodyMove(body, {0, 0, 4}, 1).OnComplete([&] { completed = true; });
  Eng().StepFrames(10, 0.02f);
  Eng().DestroyImmediate(&body.GetSceneObject());
  EXPECT_FALSE(move.IsActive());
  Eng().StepFrames(60, 0.02f);  // would write into the freed body if the tween kept running
  EXPECT_FALSE(completed);
}

}  // namespace
