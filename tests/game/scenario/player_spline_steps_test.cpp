// The spline steps that move the player: the approach onto the spline, following it either way,
// completion at the end or at once, slow motion in real time, the remembered "Movement" values,
// the level end and the player's hit, and the jump with its slow-motion events and its break.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "engine/runtime/time.h"
#include "game/injection/injector.h"
#include "game/scenario/player_spline_jump_step.h"
#include "game/scenario/player_spline_move_step.h"
#include "game/scenario/step_by_step_scenario.h"
#include "tests/game/scenario/player_steps_fixture.h"
#include "tests/support/expect_near.h"

namespace scenario_test {
namespace {

using CustomScenarioSteps::PlayerSplineJumpStep;
using CustomScenarioSteps::PlayerSplineMoveStep;
using Misc::SplineMovementDirection;
using testing_support::ExpectNear;

// Moves a rigged player along a spline with the run and jump steps and checks position, follower,
// animator and completions. A play first writes the "Movement" value and tweens the player to the
// nearest point of the spline; only then is the follower attached, and it carries the player to
// the end, where the step normally completes. The path runs ten units along Z from the origin, so
// a z of 3 is 30 per cent. Expected times are distance over speed, with a few frames of slack.
// Tests run one frame after rigging and before they play a step.
class SplineMoveTest : public PlayerStepsTest {
 protected:
  // The spline and speed are set after the step has been added, so the step has to read them when
  // it plays. At the default 2 units per second the whole path takes 5 s.
  PlayerSplineMoveStep& Step(engine::Spline& spline, float moveSpeed = 2.0f) {
    auto& step = Add<PlayerSplineMoveStep>("Run");
    step.spline = &spline;
    step.moveSpeed = moveSpeed;
    return step;
  }
};

// ---- approach and run -------------------------------------------------------------------------

TEST_F(SplineMoveTest, ThePlayerIsTweenedOntoTheNearestPointThenFollowsToTheEnd) {
  // The nearest point is (0, 0, 3), 2 units to the side and 30 per cent along, which leaves 7
  // units to follow.
  Rig({2, 0, 3});
  engine::Spline& path = Path();
  Frames(1);
  auto& step = Step(path);
  PlayCounting(step);
  EXPECT_EQ(Movement(), static_cast<int>(PlayerMovementState::Sprint));
  EXPECT_EQ(rig.projector->GetSpline(), &path);
  // The follower is held back during the approach; otherwise it and the tween would both move the
  // player.
  EXPECT_FALSE(rig.follower->follow);
  EXPECT_FALSE(Attached());

  // 2 units at 2 units per second, linear: half way after half a second.
  Seconds(0.5);
  EXPECT_NEAR(PlayerPosition().x, 1.0f, 0.05f);
  EXPECT_FALSE(Attached());
  // RunUntil returns only the time it waited itself, so the half second already played is added.
  const double approach = 0.5 + RunUntil([&] { return Attached(); });
  EXPECT_NEAR(approach, 1.0, 2 * kFrame);
  EXPECT_NEAR(rig.follower->GetPercent(), 0.3f, 0.01f);
  EXPECT_TRUE(rig.follower->follow);
  EXPECT_EQ(rig.follower->followSpeed, 2.0f);
  EXPECT_EQ(rig.follower->direction, engine::SplineDirection::Forward);
  EXPECT_EQ(completions, 0);

  // The remaining 7 units at 2 units per second take 3.5 s.
  const double run = RunUntil([&] { return completions > 0; });
  EXPECT_NEAR(run, 3.5, 3 * kFrame);
  ExpectNear(PlayerPosition(), engine::Vec3(0, 0, 10), 1e-3f);
  EXPECT_FALSE(rig.follower->follow);
  EXPECT_FALSE(Attached());
  EXPECT_FALSE(step.IsPlaying());
  Seconds(1.0);
  EXPECT_EQ(completions, 1);
}

// From z = 6 there are 4 units to the far end and 6 back to the start: 2 s and 3 s at 2 units per
// second.
struct DirectionCase {
  std::string name;
  SplineMovementDirection direction;
  float endZ;
  double seconds;  // from z = 6 at 2 units per second
};

// GoogleTest finds this through the namespace of the argument and prints the case's name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const DirectionCase& c, std::ostream* out) {
  *out << c.name;
}

class SplineDirectionTest : public SplineMoveTest,
                            public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(SplineDirectionTest, APlayerOnTheSplineFollowsAtOnceAndEndsAtTheEndItRunsTo) {
  const DirectionCase& c = GetParam();
  Rig({0, 0, 6});
  engine::Spline& path = Path();
  Frames(1);
  auto& step = Step(path);
  step.direction = c.direction;
  PlayCounting(step);
  // No distance: the approach tweens have no duration and complete at the next tween update.
  EXPECT_FALSE(Attached());
  Frames(1);
  ASSERT_TRUE(Attached());
  EXPECT_NEAR(rig.follower->GetPercent(), 0.6f, 0.01f);
  EXPECT_EQ(rig.follower->direction, c.direction == SplineMovementDirection::Backward
                                         ? engine::SplineDirection::Backward
                                         : engine::SplineDirection::Forward);
  const double run = RunUntil([&] { return completions > 0; });
  EXPECT_NEAR(run, c.seconds, 3 * kFrame);
  EXPECT_NEAR(PlayerPosition().z, c.endZ, 1e-3f);
  EXPECT_FALSE(Attached());
}

// The last argument turns each case's name into the suffix of its test, so names have to be unique
// and hold only characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(
    Directions, SplineDirectionTest,
    ::testing::Values(DirectionCase{"Forward", SplineMovementDirection::Forward, 10.0f, 2.0},
                      DirectionCase{"Backward", SplineMovementDirection::Backward, 0.0f, 3.0}),
    [](const auto& param) { return param.param.name; });

TEST_F(SplineMoveTest, AnInstantDoneSignalCompletesAtTheStartAndTheEndCompletesNothing) {
  Rig({1, 0, 2});
  engine::Spline& path = Path();
  Frames(1);
  // One unit of approach and 8 units of path take about 0.25 s and 2 s at this speed.
  auto& step = Step(path, 4.0f);
  step.instantDoneSignal = true;
  PlayCounting(step);
  EXPECT_EQ(completions, 1);
  // Both waits are needed: the player is not attached during the approach either, so waiting for
  // the detachment alone would return at once.
  RunUntil([&] { return Attached(); });
  RunUntil([&] { return !Attached(); });
  EXPECT_NEAR(PlayerPosition().z, 10.0f, 1e-3f);
  Frames(5);
  EXPECT_EQ(completions, 1);
}

// ---- slow motion ------------------------------------------------------------------------------

TEST_F(SplineMoveTest, SlowmoChangesTheFollowSpeedHalfARealSecondLaterEachTime) {
  Rig();
  engine::Spline& path = Path();
  Frames(1);
  // At 1 unit per second the path lasts 10 s, so the follower cannot reach the end while its speed
  // is sampled, and 5 per cent of the speed is 0.05.
  auto& step = Step(path, 1.0f);
  PlayCounting(step);
  Frames(1);
  ASSERT_TRUE(Attached());
  // Half speed sets the two clocks apart: 0.5 s of real time is only 0.25 s of scaled time, so a
  // delay counted on the wrong clock would miss the checkpoints below.
  engine::Time::SetTimeScale(0.5f);

  const double start = RealNow();
  auto& registry = engine::TypeRegistry::Global();
  ASSERT_TRUE(registry.InvokeMethod(step, "Slowmo", true));  // as a spline trigger calls it
  EXPECT_TRUE(step.IsSlowmo());
  Frames(3);
  EXPECT_LT(rig.body->GetSpeed(), 1.0f);  // the playback speed heads for 5 per cent
  // The second call comes before the first has taken effect and does not cancel it. Counted from
  // `start`, the speed drops at 0.5 s and returns at 0.7 s, and the checkpoints lie 0.05 s to
  // either side of these moments.
  RunUntilReal(start, 0.2);
  step.Slowmo(false);
  EXPECT_FALSE(step.IsSlowmo());
  RunUntilReal(start, 0.45);
  EXPECT_EQ(rig.follower->followSpeed, 1.0f);
  RunUntilReal(start, 0.55);
  EXPECT_FLOAT_EQ(rig.follower->followSpeed, 0.05f);
  RunUntilReal(start, 0.65);
  EXPECT_FLOAT_EQ(rig.follower->followSpeed, 0.05f);
  RunUntilReal(start, 0.75);
  EXPECT_EQ(rig.follower->followSpeed, 1.0f);
  // The playback speed comes back to 1 in 0.8 s of scaled time.
  Seconds(1.7);
  EXPECT_FLOAT_EQ(rig.body->GetSpeed(), 1.0f);
}

TEST_F(SplineMoveTest, AStepInSlowMotionWhenTheApproachEndsFollowsAtFivePerCent) {
  // An offset of 0.4 units at 2 units per second makes an approach of 0.2 s.
  Rig({0.4f, 0, 3});
  engine::Spline& path = Path();
  Frames(1);
  auto& step = Step(path);
  PlayCounting(step);
  step.Slowmo(true);
  // The approach (0.2 s) ends before the slow motion's own delayed speed change.
  const double approach = RunUntil([&] { return Attached(); });
  // Attached this early, the follower cannot have its speed from the change that comes after half
  // a second. The 0.1 below, 5 per cent of 2, is set by the end of the approach itself.
  ASSERT_LT(approach, 0.4);
  EXPECT_FLOAT_EQ(rig.follower->followSpeed, 0.1f);
}

TEST_F(SplineMoveTest, DontMoveStandsAlmostStillUntilTheSpeedsAreRestored) {
  Rig();
  engine::Spline& path = Path();
  Frames(1);
  auto& step = Step(path);
  PlayCounting(step);
  Frames(1);
  step.DontMove();
  EXPECT_TRUE(step.IsSlowmo());
  EXPECT_EQ(rig.follower->followSpeed, 0.0f);
  // The follower stops at once, but the animation takes a moment to slow to 0.01, so the playback
  // speed is read only after this wait.
  Seconds(0.2);
  EXPECT_FLOAT_EQ(rig.body->GetSpeed(), 0.01f);
  const float standing = PlayerPosition().z;
  Seconds(0.5);
  EXPECT_FLOAT_EQ(PlayerPosition().z, standing);

  // A new speed reaches the follower at once, even while the step is in slow motion, and replaces
  // `moveSpeed`, the value that a later Slowmo(false) returns to.
  step.ChangeMSpeed(3.0f);
  EXPECT_EQ(step.moveSpeed, 3.0f);
  EXPECT_EQ(rig.follower->followSpeed, 3.0f);
  EXPECT_FLOAT_EQ(rig.body->GetSpeed(), 0.01f);  // the animation stays slowed

  step.DontMove();
  step.Slowmo(false);
  // Long enough for both ways back: the follow speed returns after half a second, the playback
  // speed within 0.8 s.
  Seconds(1.0);
  EXPECT_EQ(rig.follower->followSpeed, 3.0f);
  EXPECT_FLOAT_EQ(rig.body->GetSpeed(), 1.0f);
}

TEST_F(SplineMoveTest, SetMStateRemembersTheMovementAndRevertMStateWritesItBack) {
  Rig();
  engine::Spline& path = Path();
  Frames(1);
  auto& step = Step(path);
  EXPECT_EQ(step.MState(), PlayerMovementState::Disabled);
  PlayCounting(step);
  auto& registry = engine::TypeRegistry::Global();
  // The registry takes the state as a plain number. Before writing 2 the step remembers the value
  // it finds, the 3 that the play wrote for Sprint, and RevertMState puts it back.
  ASSERT_TRUE(registry.InvokeMethod(step, "SetMState", 2));
  EXPECT_EQ(Movement(), 2);
  EXPECT_EQ(step.MState(), PlayerMovementState::Sprint);
  ASSERT_TRUE(registry.InvokeMethod(step, "RevertMState", engine::MethodArg{}));
  EXPECT_EQ(Movement(), 3);
}

// ---- level end, hit, stop ---------------------------------------------------------------------

TEST_F(SplineMoveTest, AnAbortDuringTheApproachStandsThePlayerButTheApproachGoesOn) {
  Rig({2, 0, 3});
  engine::Spline& path = Path();
  Frames(1);
  auto& step = Step(path);
  PlayCounting(step);
  // The approach of 2 units takes 1 s, so the level ends while the tween is still running and no
  // follower is attached yet.
  Seconds(0.3);
  rig.levelEnd->ReportLevelFinished(false, 0, 0, 0.0f);
  EXPECT_EQ(Movement(), static_cast<int>(PlayerMovementState::Idle));
  EXPECT_FALSE(Attached());
  EXPECT_FALSE(rig.follower->follow);
  EXPECT_EQ(completions, 0);  // the step ends, but the level's end completes nothing

  RunUntil([&] { return Attached(); }, 2.0);
  ASSERT_TRUE(Attached());
  EXPECT_NEAR(PlayerPosition().x, 0.0f, 1e-3f);
  EXPECT_TRUE(rig.follower->follow);
  // The step has ended, yet the follower it started keeps carrying the player; ten frames are
  // enough to see it move.
  const float z = PlayerPosition().z;
  Frames(10);
  EXPECT_GT(PlayerPosition().z, z);
}

TEST_F(SplineMoveTest, AHitStopsTheFollowerAndTheStepNeverCompletesItsSequence) {
  Rig({2, 0, 3});
  engine::Spline& path = Path();
  Frames(1);
  // At 4 units per second the approach takes 0.5 s, so the hit at 0.2 s falls inside it.
  auto& step = Step(path, 4.0f);
  auto& next = Add<ManualStep>("Next");
  auto& sequence = Add<StepByStepScenario>("Sequence");
  sequence.steps = {&step, &next};
  // Injected at wake-up, by the scene pass and again: one subscription all the same.
  kantrel::Injector::InjectAll(ActiveScene());
  kantrel::Injector::InjectToSceneObject(step.GetSceneObject(), false);
  EXPECT_EQ(rig.player->OnTriggered().Count(), 1);
  int ends = 0;
  step.End.Subscribe([&] { ++ends; });

  sequence.Run();
  Seconds(0.2);
  rig.player->Trigger({});
  EXPECT_EQ(rig.follower->followSpeed, 0.0f);
  EXPECT_FALSE(rig.follower->follow);
  // The step drops its subscription as it handles the hit, so a further hit does not reach it.
  EXPECT_EQ(rig.player->OnTriggered().Count(), 0);

  // The approach goes on, and the follower takes over again; the loss reported a second after
  // the hit ends the step without a completion, so nothing moves the sequence on.
  RunUntil([&] { return Attached(); }, 2.0);
  EXPECT_TRUE(rig.follower->follow);
  // Covers the loss, reported a second after the hit, as well as the 7 units left, which take 1.75
  // s at this speed. Neither the level's end nor the end of the spline may complete the step.
  Seconds(6.0);
  EXPECT_EQ(rig.reports->size(), 1u);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(next.plays, 0);
  EXPECT_EQ(sequence.CurrentStep(), &step);
}

TEST_F(SplineMoveTest, StoppingHaltsTheFollower) {
  Rig();
  engine::Spline& path = Path();
  Frames(1);
  auto& step = Step(path);
  PlayCounting(step);
  // On the spline from the start, the player is attached after the first frame, so the stop meets
  // a follower already under way.
  Frames(2);
  step.StopImmediately();
  EXPECT_FALSE(step.IsPlaying());
  EXPECT_EQ(rig.follower->followSpeed, 0.0f);
  EXPECT_FALSE(rig.follower->follow);
  const engine::Vec3 at = PlayerPosition();
  Seconds(1.0);
  ExpectNear(PlayerPosition(), at);
  EXPECT_EQ(completions, 0);
}

// ---- the jump ---------------------------------------------------------------------------------

class SplineJumpTest : public PlayerStepsTest {
 protected:
  // The speed is left at the step's own default, which the tests below see as a follow speed of 2.
  PlayerSplineJumpStep& Step(engine::Spline& spline) {
    auto& step = Add<PlayerSplineJumpStep>("Jump");
    step.spline = &spline;
    return step;
  }
  // Sends the event through the player's animation events, as a clip would: 1 turns slow motion
  // on, 0 turns it off.
  void SlowmoEvent(int on) { rig.player->AnimationEvents()->Anim_Slowmo(on); }
  float SlowmoFactor() const { return rig.body->GetFloat(PlayerSplineJumpStep::SlowmoFactor); }
};

TEST_F(SplineJumpTest, TheJumpApproachesWalkingFiresTriggersAndCompletesAtTheEnd) {
  // One unit to the side and 40 per cent along: 0.5 s of approach, then 6 units in 3 s.
  Rig({1, 0, 4});
  engine::Spline& path = Path();
  Frames(1);
  auto& step = Step(path);
  EXPECT_FALSE(step.HearsSlowmoEvents());
  PlayCounting(step);
  EXPECT_EQ(Movement(), static_cast<int>(PlayerMovementState::Walk));
  EXPECT_TRUE(step.HearsSlowmoEvents());
  // The follower has to fire the spline's triggers as it passes them, so the play switches this
  // on.
  EXPECT_TRUE(rig.follower->fireTriggers);
  const double approach = RunUntil([&] { return Attached(); });
  EXPECT_NEAR(approach, 0.5, 2 * kFrame);
  EXPECT_NEAR(rig.follower->GetPercent(), 0.4f, 0.01f);
  EXPECT_EQ(rig.follower->followSpeed, 2.0f);
  EXPECT_EQ(rig.follower->direction, engine::SplineDirection::Forward);
  const double run = RunUntil([&] { return completions > 0; });
  EXPECT_NEAR(run, 3.0, 3 * kFrame);
  EXPECT_FALSE(step.HearsSlowmoEvents());
  EXPECT_FALSE(Attached());
}

// `movement` is the number that the variant writes to the "Movement" parameter.
struct JumpCase {
  std::string name;
  PlayerSplineJumpStep::JumpVariant variant;
  int movement;
};

void PrintTo(const JumpCase& c, std::ostream* out) {
  *out << c.name;
}

class JumpStartTest : public SplineJumpTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpStartTest, JumpStartWritesTheVariantsNumberAndJumpEndWritesBackWhatWasThere) {
  Rig();
  engine::Spline& path = Path();
  Frames(1);
  auto& step = Step(path);
  step.jumpDirection = GetParam().variant;
  PlayCounting(step);
  auto& registry = engine::TypeRegistry::Global();
  // JumpStart remembers the current value, the Walk of the approach, before it writes the
  // variant's number; JumpEnd has nothing else to restore from.
  ASSERT_TRUE(registry.InvokeMethod(step, "JumpStart", engine::MethodArg{}));
  EXPECT_EQ(Movement(), GetParam().movement);
  EXPECT_EQ(step.MState(), PlayerMovementState::Walk);
  ASSERT_TRUE(registry.InvokeMethod(step, "JumpEnd", engine::MethodArg{}));
  EXPECT_EQ(Movement(), static_cast<int>(PlayerMovementState::Walk));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, JumpStartTest,
    ::testing::Values(JumpCase{"Left", PlayerSplineJumpStep::JumpVariant::Left, 6},
                      JumpCase{"Forward", PlayerSplineJumpStep::JumpVariant::Forward, 5},
                      JumpCase{"Right", PlayerSplineJumpStep::JumpVariant::Right, 4}),
    [](const auto& param) { return param.param.name; });

TEST_F(SplineJumpTest, SlowMotionEventsReachTheJumpOnlyWhileItPlays) {
  Rig();
  engine::Spline& path = Path();
  Frames(1);
  auto& step = Step(path);
  // An absolute speed, not a share of the move speed: the follower goes to 0.25, where a quarter
  // of 2 would be 0.5.
  step.slowmoSpeed = 0.25f;
  SlowmoEvent(1);  // before the play: nobody listens
  Frames(1);
  EXPECT_EQ(rig.follower->followSpeed, 1.0f);
  EXPECT_EQ(SlowmoFactor(), 1.0f);

  PlayCounting(step);
  Frames(1);
  ASSERT_TRUE(Attached());
  SlowmoEvent(1);
  EXPECT_EQ(rig.follower->followSpeed, 0.25f);
  // The follower changes speed at once, while the animator's factor glides: down to 0.015 within
  // 0.8 s, and back to 1 within 0.2 s.
  Seconds(0.8);
  EXPECT_FLOAT_EQ(SlowmoFactor(), 0.015f);
  SlowmoEvent(0);
  EXPECT_EQ(rig.follower->followSpeed, 2.0f);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(SlowmoFactor(), 1.0f);

  RunUntil([&] { return completions > 0; });
  SlowmoEvent(1);  // after the end: nobody listens again
  Seconds(1.0);
  EXPECT_EQ(SlowmoFactor(), 1.0f);
  EXPECT_EQ(rig.follower->followSpeed, 2.0f);
}

TEST_F(SplineJumpTest, BreakJumpBreaksOffAndTheJumpsEndNoLongerMovesTheSequenceOn) {
  Rig();
  engine::Spline& path = Path();
  Frames(1);
  auto& step = Step(path);
  auto& next = Add<ManualStep>("Next");
  auto& sequence = Add<StepByStepScenario>("Sequence");
  sequence.steps = {&step, &next};
  int breaks = 0;
  step.Break.Subscribe([&] { ++breaks; });
  sequence.Run();
  Frames(1);
  SlowmoEvent(1);
  // The default `slowmoSpeed`. The check makes sure that slow motion is on, so that the break has
  // something to undo.
  ASSERT_EQ(rig.follower->followSpeed, 0.5f);

  ASSERT_TRUE(engine::TypeRegistry::Global().InvokeMethod(step, "BreakJump", engine::MethodArg{}));
  EXPECT_EQ(breaks, 1);
  EXPECT_FALSE(step.IsPlaying());
  EXPECT_FALSE(step.HearsSlowmoEvents());
  EXPECT_EQ(rig.follower->followSpeed, 2.0f);  // slow motion off: the jump goes on
  Seconds(0.2);
  EXPECT_FLOAT_EQ(SlowmoFactor(), 1.0f);

  // The follower still takes the player to the end of the path, but the step stopped playing at
  // the break, so arriving there does not start "Next".
  RunUntil([&] { return !Attached(); });
  EXPECT_NEAR(PlayerPosition().z, 10.0f, 1e-3f);
  Frames(2);
  EXPECT_EQ(next.plays, 0);
  EXPECT_EQ(sequence.CurrentStep(), &step);
}

TEST_F(SplineJumpTest, AnAbortStandsThePlayerAndEndsTheJumpWithoutACompletion) {
  Rig();
  engine::Spline& path = Path();
  Frames(1);
  auto& step = Step(path);
  PlayCounting(step);
  // By now the player is attached to the spline. The abort therefore has to detach it, unlike an
  // abort during the approach, which finds no follower attached.
  Frames(3);
  rig.levelEnd->ReportLevelFinished(true, 100, 100, 1.0f);
  EXPECT_EQ(Movement(), static_cast<int>(PlayerMovementState::Idle));
  EXPECT_FALSE(Attached());
  EXPECT_FALSE(step.HearsSlowmoEvents());
  EXPECT_FALSE(step.IsPlaying());
  EXPECT_EQ(completions, 0);
}

TEST_F(SplineJumpTest, AHitStopsTheJumpAndItsEndMovesNothingOn) {
  Rig();
  engine::Spline& path = Path();
  Frames(1);
  auto& step = Step(path);
  auto& next = Add<ManualStep>("Next");
  auto& sequence = Add<StepByStepScenario>("Sequence");
  sequence.steps = {&step, &next};
  sequence.Run();
  Frames(3);
  rig.player->Trigger({});
  EXPECT_EQ(rig.follower->followSpeed, 0.0f);
  EXPECT_FALSE(rig.follower->follow);
  // Stopping and then ending the level after the hit tries two more ways out of the step; neither
  // may start "Next".
  step.StopImmediately();
  rig.levelEnd->ReportLevelFinished(false, 0, 0, 0.0f);  // the end handler runs: Done
  EXPECT_EQ(next.plays, 0);
}

}  // namespace
}  // namespace scenario_test
