// The steps that walk and turn the player by tweens: the waypoint rule of the walk, completion,
// replay and stop, and the player's hit that leaves the tween running but moves nothing on.

#include <gtest/gtest.h>

#include <string>

#include "game/scenario/player_move_step.h"
#include "game/scenario/player_rotate_step.h"
#include "game/scenario/step_by_step_scenario.h"
#include "tests/game/scenario/player_steps_fixture.h"
#include "tests/support/expect_near.h"

namespace scenario_test {
namespace {

using CustomScenarioSteps::PlayerMoveStep;
using CustomScenarioSteps::PlayerRotateStep;
using testing_support::ExpectNear;

class WalkTest : public PlayerStepsTest {
 protected:
  /// A walk step on an object at `waypoint` to a target at (4, 0, 4).
  PlayerMoveStep& Walk(const engine::Vec3& waypoint, float moveSpeed = 2.0f) {
    target = &Create("Target").GetTransform();
    target->SetPosition({4, 0, 4});
    auto& step = Add<PlayerMoveStep>("Walk");
    step.GetTransform().SetPosition(waypoint);
    step.targetPosition = target;
    step.moveSpeed = moveSpeed;
    return step;
  }
  engine::Transform* target = nullptr;
};

struct WalkCase {
  std::string name;
  engine::Vec3 start;
  /// Where the player is half way through the walk's time.
  engine::Vec3 halfway;
  double seconds;
};

void PrintTo(const WalkCase& c, std::ostream* out) {
  *out << c.name;
}

class WalkRouteTest : public WalkTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkRouteTest, TheWalkGoesByTheWaypointOnlyFromFartherThanTwoUnits) {
  const WalkCase& c = GetParam();
  Rig(c.start);
  Frames(1);
  rig.body->SetInteger(kMovementParameter, 2);
  auto& step = Walk({0, 0, 4});
  PlayCounting(step);
  Seconds(c.seconds / 2);
  ExpectNear(PlayerPosition(), c.halfway, 0.05f);
  const double rest = RunUntil([&] { return completions > 0; });
  EXPECT_NEAR(c.seconds / 2 + rest, c.seconds, 2 * kFrame);
  ExpectNear(PlayerPosition(), engine::Vec3(4, 0, 4));
  EXPECT_EQ(Movement(), 2);  // the walk leaves "Movement" alone
  Seconds(0.5);
  EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, WalkRouteTest,
    ::testing::Values(
        // 4 units to the waypoint, then 4 units (linear) to the target: 2 s each.
        WalkCase{"ByTheWaypoint", {0, 0, 0}, {0, 0, 4}, 4.0},
        // 1 unit from the waypoint: straight for the target, timed by the waypoint's 4 units.
        WalkCase{"StraightToTheTarget", {0, 0, 3}, {2, 0, 3.5f}, 2.0}),
    [](const auto& param) { return param.param.name; });

TEST_F(WalkTest, PlayingAgainReplacesTheWalkAndStoppingKillsItWithoutCompleting) {
  Rig({0, 0, 3});
  Frames(1);
  auto& step = Walk({0, 0, 4});
  PlayCounting(step);
  Seconds(0.5);
  const engine::tween::Sequence first = step.Tween();
  PlayCounting(step);  // warns that it is already playing
  EXPECT_FALSE(first.IsActive());
  Seconds(1.0);
  step.StopImmediately();
  EXPECT_FALSE(step.Tween().IsActive());
  const engine::Vec3 at = PlayerPosition();
  Seconds(2.0);
  ExpectNear(PlayerPosition(), at);
  EXPECT_EQ(completions, 0);
}

TEST_F(WalkTest, AHitLetsTheWalkRunToItsEndButTheSequenceDoesNotMoveOn) {
  Rig({0, 0, 3});
  Frames(1);
  auto& step = Walk({0, 0, 4});
  auto& next = Add<ManualStep>("Next");
  auto& sequence = Add<StepByStepScenario>("Sequence");
  sequence.steps = {&step, &next};
  int ends = 0;
  step.End.Subscribe([&] { ++ends; });
  sequence.Run();
  Seconds(0.5);
  rig.player->Trigger({});
  RunUntil([&] { return ends > 0; });
  ExpectNear(PlayerPosition(), engine::Vec3(4, 0, 4));
  EXPECT_EQ(next.plays, 0);
  EXPECT_EQ(sequence.CurrentStep(), &step);
}

// ---- turning ----------------------------------------------------------------------------------

class TurnTest : public PlayerStepsTest {
 protected:
  PlayerRotateStep& Turn(const engine::Vec3& add, float time) {
    auto& step = Add<PlayerRotateStep>("Turn");
    step.addRotation = add;
    step.time = time;
    return step;
  }
};

TEST_F(TurnTest, TheTurnAddsToTheCurrentRotationOverItsTime) {
  Rig();
  rig.player->GetTransform().SetEulerAngles({0, 30, 0});
  Frames(1);
  auto& step = Turn({0, 90, 0}, 1.0f);
  PlayCounting(step);
  Seconds(0.5);
  EXPECT_EQ(completions, 0);
  const double rest = RunUntil([&] { return completions > 0; });
  EXPECT_NEAR(0.5 + rest, 1.0, 2 * kFrame);
  ExpectNear(rig.player->GetTransform().GetEulerAngles(), engine::Vec3(0, 120, 0), 1e-2f);
}

TEST_F(TurnTest, ATurnOfNoTimeCompletesAtTheNextTweenUpdate) {
  Rig();
  Frames(1);
  auto& step = Turn({0, -45, 0}, 0.0f);
  PlayCounting(step);
  EXPECT_EQ(completions, 0);
  Frames(1);
  EXPECT_EQ(completions, 1);
  ExpectNear(rig.player->GetTransform().GetEulerAngles(), engine::Vec3(0, 315, 0), 1e-2f);
}

TEST_F(TurnTest, StoppingKillsTheTurnAndAHitMovesNothingOn) {
  Rig();
  Frames(1);
  auto& stopped = Turn({0, 90, 0}, 1.0f);
  PlayCounting(stopped);
  Seconds(0.5);
  stopped.StopImmediately();
  const float y = rig.player->GetTransform().GetEulerAngles().y;
  Seconds(1.0);
  EXPECT_FLOAT_EQ(rig.player->GetTransform().GetEulerAngles().y, y);
  EXPECT_EQ(completions, 0);

  auto& hit = Turn({0, 60, 0}, 1.0f);
  auto& next = Add<ManualStep>("Next");
  auto& sequence = Add<StepByStepScenario>("Sequence");
  sequence.steps = {&hit, &next};
  sequence.Run();
  Seconds(0.3);
  rig.player->Trigger({});
  Seconds(1.0);
  EXPECT_FALSE(hit.Tween().IsActive());  // it ran to its end
  EXPECT_EQ(next.plays, 0);
}

}  // namespace
}  // namespace scenario_test
