// The step that ends a level: its report (authored or default), the player made to stand, its
// never completing, reports again on every play or Fire, and the level end reaching abortable
// steps.

#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/type_registry.h"
#include "game/injection/injector.h"
#include "game/scenario/level_completed_step.h"
#include "game/scenario/step_by_step_scenario.h"
#include "tests/game/scenario/player_steps_fixture.h"

namespace scenario_test {
namespace {

using CustomScenarioSteps::LevelCompletedStep;
using Result = LevelCompletionHandler::LevelFinishResult;

class LevelCompletedTest : public PlayerStepsTest {};

TEST_F(LevelCompletedTest, ADefaultStepStandsThePlayerReportsALossAndNeverCompletes) {
  Rig();
  Frames(1);
  rig.body->SetInteger(kMovementParameter, 3);
  auto& aim = Add<RecordingAbortable>("Aim");
  auto& first = Add<InstantStep>("First");
  auto& done = Add<LevelCompletedStep>("Done");
  auto& sequence = Add<StepByStepScenario>("Sequence");
  sequence.steps = {&first, &done};
  int ends = 0;
  sequence.ScenarioEnd.Subscribe([&] { ++ends; });

  sequence.Run();
  EXPECT_EQ(Movement(), static_cast<int>(PlayerMovementState::Idle));
  ASSERT_EQ(rig.reports->size(), 1u);
  const Result& result = rig.reports->front().first;
  EXPECT_FALSE(result.Win);
  EXPECT_EQ(result.BaseReward, 100);
  EXPECT_EQ(result.Multiplier, 100.0f);
  EXPECT_EQ(result.Progress, 0.0f);
  EXPECT_EQ(aim.aborts, std::vector<bool>{false});
  Seconds(1.0);
  EXPECT_TRUE(done.IsPlaying());
  EXPECT_EQ(sequence.CurrentStep(), &done);
  EXPECT_EQ(ends, 0);
}

TEST_F(LevelCompletedTest, AnAuthoredWinIsReportedAsAuthoredAndOnlyTheFirstReportStands) {
  Rig();
  Frames(1);
  auto& done = Add<LevelCompletedStep>("Done");
  done.win = true;
  done.reward = 250;
  done.rewardMultiplier = 3;
  done.progress = 1.0f;
  // Through the registry, as an authored callback fires it: the player is left alone.
  rig.body->SetInteger(kMovementParameter, 2);
  ASSERT_TRUE(engine::TypeRegistry::Global().InvokeMethod(done, "Fire", engine::MethodArg{}));
  EXPECT_EQ(Movement(), 2);
  // Playing it again, or a losing step after it, reports nothing more: the level has ended.
  done.Play({});
  auto& lost = Add<LevelCompletedStep>("Lost");
  lost.Play({});
  ASSERT_EQ(rig.reports->size(), 1u);
  for (const auto& [result, at] : *rig.reports) {
    EXPECT_TRUE(result.Win);
    EXPECT_EQ(result.BaseReward, 250);
    EXPECT_EQ(result.Multiplier, 3.0f);
    EXPECT_EQ(result.Progress, 1.0f);
  }
}

TEST_F(LevelCompletedTest, WithoutBindingsTheStepLogsAndStillPlays) {
  auto& done = Add<LevelCompletedStep>("Done");
  EXPECT_EQ(Errors(), (std::vector<std::string>{"No type LevelCompletionHandler in dependency map!",
                                                "No type PlayerCharacter in dependency map!"}));
  EXPECT_NO_THROW(done.Play({}));
  EXPECT_TRUE(done.IsPlaying());
}

}  // namespace
}  // namespace scenario_test
