// Transform shortcuts: world and local moves, rotation modes, local scale, and tweens of a
// transform that is destroyed while they run.

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "tests/support/engine_test.h"
#include "tests/support/expect_near.h"

namespace {

namespace tw = engine::tween;
using engine::Vec3;
using tw::Ease;

// Forwards to the shared helper with a default tolerance of 1e-3, enough for values sampled
// midway. End positions are checked with 1e-5 instead.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  testing_support::ExpectNear(a, b, eps);
}

class TransformTweensTest : public testing_support::EngineTest {};

TEST_F(TransformTweensTest, MoveReachesTheWorldPositionUnderAParent) {
  auto& parent = Create("parent");
  parent.GetTransform().SetPosition({10, 0, 0});
  // With the parent at x = 10 and scale 2, world and local values differ, so a tween that wrote
  // its end value as a local position would be caught. World (0, 4, 0) is local ((0 - 10) / 2, 4 /
  // 2, 0) = (-5, 2, 0).
  parent.GetTransform().SetLocalScale(Vec3(2.0f));
  auto& child = Create("child");
  // With false the child keeps its local zero and so starts at the parent's world position (10, 0,
  // 0). That is why the halfway point is (5, 2, 0).
  child.GetTransform().SetParent(&parent.GetTransform(), false);
  tw::Move(child.GetTransform(), {0, 4, 0}, 1).SetEase(Ease::Linear);
  Seconds(0.5);
  ExpectNear(child.GetTransform().GetPosition(), {5, 2, 0});
  Seconds(0.5);
  ExpectNear(child.GetTransform().GetPosition(), {0, 4, 0}, 1e-5f);
  ExpectNear(child.GetTransform().GetLocalPosition(), {-5, 2, 0}, 1e-5f);
}

TEST_F(TransformTweensTest, LocalMoveAndLocalScaleEndExactly) {
  auto& object = Create("object");
  engine::Transform& t = object.GetTransform();
  t.SetLocalPosition({1, 1, 1});
  tw::LocalMove(t, {3, 2, 1}, 0.5f);
  tw::LocalScale(t, Vec3(1, 1.2f, 1), 0.25f);
  // Runs past both durations. The two tweens share a transform but write different parts of it, so
  // neither may disturb the other.
  Seconds(1.0);
  // Compared exactly: the last update has to write the end value itself, not an interpolation that
  // comes close to it.
  EXPECT_EQ(t.GetLocalPosition(), Vec3(3, 2, 1));
  EXPECT_EQ(t.GetLocalScale(), Vec3(1, 1.2f, 1));
}

TEST_F(TransformTweensTest, FastRotationTakesTheShortestWay) {
  auto& object = Create("object");
  engine::Transform& t = object.GetTransform();
  // A turn from 0 to 270 is the same as one to -90, so halfway the heading is -45, read as 315.
  // The long way round would read 135.
  tw::Rotate(t, Vec3(0, 270, 0), 1).SetEase(Ease::Linear);
  Seconds(0.5);
  EXPECT_NEAR(t.GetEulerAngles().y, 315.0f, 0.05f);  // -45: back the short way
  Seconds(0.5);
  EXPECT_NEAR(t.GetEulerAngles().y, 270.0f, 0.01f);
}

TEST_F(TransformTweensTest, Beyond360RotationTurnsFullExtraTurns) {
  auto& object = Create("object");
  engine::Transform& t = object.GetTransform();
  std::vector<float> headings;
  // 720 degrees is the same rotation as 0, so the shortest way would not move at all. This mode
  // has to interpolate the angles themselves.
  tw::LocalRotate(t, Vec3(0, 720, 0), 1, tw::RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .OnUpdate([&] { headings.push_back(t.GetLocalEulerAngles().y); });
  Frames(10);  // 720 degrees a second, 12 a frame
  // 10 frames of 12 degrees give 120, 25 frames give 300, and 60 frames give 720, which is back at
  // the start.
  EXPECT_NEAR(t.GetLocalEulerAngles().y, 120.0f, 0.05f);
  Frames(15);
  EXPECT_NEAR(t.GetLocalEulerAngles().y, 300.0f, 0.05f);
  Frames(35);
  // Compared as an angle between rotations, because a heading next to zero may read as slightly
  // above 0 or slightly below 360.
  EXPECT_NEAR(engine::math::Angle(t.GetLocalRotation(), engine::Quat(1, 0, 0, 0)), 0.0f, 0.05f);
  // Two full turns: the heading wraps past 360 twice.
  int wraps = 0;
  // A normal step raises the heading by 12, so a drop of more than 180 can only be a wrap. The
  // second wrap comes with the last frame, from 348 to 0.
  for (size_t i = 1; i < headings.size(); ++i)
    if (headings[i] < headings[i - 1] - 180.0f) ++wraps;
  EXPECT_EQ(wraps, 2);
}

TEST_F(TransformTweensTest, RelativeRotationAddsToTheCurrentAngles) {
  auto& object = Create("object");
  engine::Transform& t = object.GetTransform();
  t.SetEulerAngles({0, 30, 0});
  // Relative turns the end into 30 + 45 = 75. An absolute end would stop at 45.
  tw::Rotate(t, Vec3(0, 45, 0), 0.5f).SetRelative();
  Seconds(1.0);
  EXPECT_NEAR(t.GetEulerAngles().y, 75.0f, 0.01f);
}

TEST_F(TransformTweensTest, RotateToARotationAndSpeedBasedRotation) {
  auto& object = Create("object");
  engine::Transform& t = object.GetTransform();
  // With a speed-based tween the last argument is degrees per second: 90 degrees at 45 a second
  // take 2 seconds.
  tw::Tween r = tw::Rotate(t, engine::math::FromEuler({0, 90, 0}), 45.0f)
                    .SetSpeedBased()
                    .SetEase(Ease::Linear);
  Seconds(1.0);
  // Read after the tween has started, since the duration follows from the distance to the start
  // rotation.
  EXPECT_NEAR(r.Duration(), 2.0f, 1e-3f);
  EXPECT_NEAR(t.GetEulerAngles().y, 45.0f, 0.05f);
  Seconds(1.0);
  EXPECT_NEAR(t.GetEulerAngles().y, 90.0f, 0.01f);
}

TEST_F(TransformTweensTest, SpeedBasedMove) {
  auto& object = Create("object");
  // The 3 is units per second here, so 6 units take 2 seconds and the first second covers half the
  // way.
  tw::Tween m = tw::Move(object.GetTransform(), {0, 0, 6}, 3).SetSpeedBased().SetEase(Ease::Linear);
  Seconds(1.0);
  ExpectNear(object.GetTransform().GetPosition(), {0, 0, 3});
  EXPECT_FLOAT_EQ(m.Duration(), 2.0f);
}

TEST_F(TransformTweensTest, TweenDiesSilentlyWithItsTransform) {
  auto& object = Create("object");
  bool completed = false, killed = false;
  tw::Tween t = tw::Move(object.GetTransform(), {5, 0, 0}, 1)
                    .OnComplete([&] { completed = true; })
                    .OnKill([&] { killed = true; });
  // Still waiting out its delay when the object goes at 0.25 s, so this covers a tween that has
  // not yet started as well as one in motion.
  tw::Tween scale = tw::LocalScale(object.GetTransform(), 3.0f, 1).SetDelay(0.5f);
  Seconds(0.25);
  // Destroys at once and not at the end of the frame, so both handles must report inactive before
  // another frame runs.
  Eng().DestroyImmediate(&object);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(scale.IsActive());
  Seconds(1.0);  // would write into the freed transform if the tweens kept running
  EXPECT_FALSE(completed);
  EXPECT_FALSE(killed);
  // Zero shows that both tweens have left the list. Completing one here would write to a transform
  // that is gone.
  EXPECT_EQ(tw::KillAll(true), 0);
}

TEST_F(TransformTweensTest, KillTweensOfATransform) {
  auto& a = Create("a");
  auto& b = Create("b");
  tw::Move(a.GetTransform(), {1, 0, 0}, 1);
  tw::LocalScale(a.GetTransform(), 2.0f, 1);
  tw::Move(b.GetTransform(), {1, 0, 0}, 1);
  // Returns how many tweens it killed, the move and the scale of a. With true they jump to their
  // ends first, so the scale is 2 although no frame has run.
  EXPECT_EQ(tw::KillTweensOf(a.GetTransform(), true), 2);
  EXPECT_EQ(a.GetTransform().GetLocalScale(), Vec3(2.0f));
  EXPECT_EQ(tw::ActiveTweenCount(), 1);
}

}  // namespace
