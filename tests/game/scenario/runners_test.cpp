// Timed runners: the parallel composite and the single-step scenario.

#include <gtest/gtest.h>

#include "game/scenario/base_scenario.h"
#include "game/scenario/composite_parallel_scenario_step.h"
#include "game/scenario/scenario_trigger.h"
#include "tests/game/scenario/scenario_fixture.h"

namespace scenario_test {
namespace {

using ScenarioEngine::BaseScenario;
using ScenarioEngine::CompositeParallelScenarioStep;

// The timed steps settle only when a test calls Finish or Fail, so only the last test here, which
// uses WaitStep, needs the frame loop.
class RunnersTest : public ScenarioTest {
 protected:
  CompositeParallelScenarioStep& Parallel(std::vector<ManualTimedStep*> steps) {
    auto& composite = Add<CompositeParallelScenarioStep>("parallel");
    for (auto* s : steps) composite.internalSteps.emplace_back(s);
    return composite;
  }
  BaseScenario& Scenario(ScenarioEngine::AsyncScenarioStep& step,
                         ScenarioEngine::ScenarioTrigger& trigger) {
    engine::SceneObject& object = Create("scenario");
    // The object stays inactive while the step and trigger are set, so the scenario finds both
    // when the activation below wakes it.
    object.SetActive(false);
    auto& scenario = object.AddComponent<BaseScenario>();
    scenario.step = &step;
    scenario.triggers.emplace_back(&trigger);
    object.SetActive(true);
    return scenario;
  }
};

TEST_F(RunnersTest, AParallelCompositeWithoutStepsCompletesAtOnce) {
  // With nothing to wait for, the task is already done when Play returns, and no frame has to run.
  auto& composite = Parallel({});
  EXPECT_TRUE(composite.Play().IsCompletedSuccessfully());
}

TEST_F(RunnersTest, AParallelCompositeStartsAllAndCompletesWhenAllHave) {
  auto& a = Add<ManualTimedStep>("A");
  auto& b = Add<ManualTimedStep>("B");
  auto& composite = Parallel({&a, &b});
  engine::Task run = composite.Play();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A:play", "B:play"}));
  // B finishes first although it was started second, which shows that the composite waits for both
  // in whatever order they end.
  b.Finish();
  EXPECT_FALSE(run.IsDone());
  a.Finish();
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

TEST_F(RunnersTest, AParallelCompositeFailsWhenOneOfItsStepsFails) {
  auto& a = Add<ManualTimedStep>("A");
  auto& b = Add<ManualTimedStep>("B");
  auto& composite = Parallel({&a, &b});
  engine::Task run = composite.Play();
  a.Fail("broken tween");
  EXPECT_FALSE(run.IsDone());  // waits for the others
  b.Finish();
  // The fault held back since A failed comes out now, with A's own message.
  EXPECT_TRUE(run.IsFaulted());
  EXPECT_EQ(run.ErrorMessage(), "broken tween");
}

TEST_F(RunnersTest, StoppingAParallelCompositeStopsOnlyStepsStillPlaying) {
  auto& a = Add<ManualTimedStep>("A");
  auto& b = Add<ManualTimedStep>("B");
  auto& composite = Parallel({&a, &b});
  composite.Play();
  a.Finish();
  // A has ended, so the stop passes it by and its count stays 0; B is still pending and is stopped
  // once.
  composite.StopImmediately();
  EXPECT_EQ(a.stops, 0);
  EXPECT_EQ(b.stops, 1);
}

TEST_F(RunnersTest, ATriggeredScenarioPlaysUntilItsStepCompletes) {
  auto& trigger = Add<ScenarioEngine::ScenarioTrigger>("trigger");
  auto& step = Add<ManualTimedStep>("Move");
  auto& scenario = Scenario(step, trigger);
  EXPECT_FALSE(scenario.IsPlaying());
  trigger.ManualTrigger();
  EXPECT_TRUE(scenario.IsPlaying());
  step.Finish();
  EXPECT_FALSE(scenario.IsPlaying());
}

TEST_F(RunnersTest, ATriggerDuringARunStartsAnotherRun) {
  auto& trigger = Add<ScenarioEngine::ScenarioTrigger>("trigger");
  auto& step = Add<ManualTimedStep>("Move");
  auto& scenario = Scenario(step, trigger);
  trigger.ManualTrigger();
  // The scenario does not turn this trigger away: the step is played a second time, and the
  // warning names the step, not the scenario. Two runs are now pending, and the Finish below
  // settles only the older one.
  trigger.ManualTrigger();
  EXPECT_EQ(step.plays, 2);
  EXPECT_EQ(Warnings(), std::vector<std::string>{AlreadyPlaying("Move")});
  step.Finish();  // the first run ends: the scenario is no longer playing
  EXPECT_FALSE(scenario.IsPlaying());
}

TEST_F(RunnersTest, AFailedRunIsLoggedAndLeavesTheScenarioPlaying) {
  auto& trigger = Add<ScenarioEngine::ScenarioTrigger>("trigger");
  auto& step = Add<ManualTimedStep>("Move");
  auto& scenario = Scenario(step, trigger);
  trigger.ManualTrigger();
  // A fault, unlike a completion, does not clear the playing flag; the exception's text goes to
  // the error log as it is.
  step.Fail("spline missing");
  EXPECT_TRUE(scenario.IsPlaying());
  EXPECT_EQ(Errors(), std::vector<std::string>{"spline missing"});
}

TEST_F(RunnersTest, ADestroyedScenarioNoLongerListensToItsTriggers) {
  auto& trigger = Add<ScenarioEngine::ScenarioTrigger>("trigger");
  auto& step = Add<ManualTimedStep>("Move");
  auto& scenario = Scenario(step, trigger);
  trigger.ManualTrigger();
  // The run is still pending here. Step and trigger sit on objects of their own, so both can be
  // used after this.
  Eng().DestroyImmediate(&scenario.GetSceneObject());
  step.Finish();  // the run outlives its scenario harmlessly
  trigger.ManualTrigger();
  EXPECT_EQ(step.plays, 1);
}

TEST_F(RunnersTest, TimedStepsWaitingOnTheClockRunThroughTheFrameLoop) {
  auto& trigger = Add<ScenarioEngine::ScenarioTrigger>("trigger");
  auto& a = Add<WaitStep>("A");
  a.label = "short";
  a.seconds = 0.1f;
  auto& b = Add<WaitStep>("B");
  b.label = "long";
  b.seconds = 0.3f;
  auto& composite = Add<CompositeParallelScenarioStep>("parallel");
  // Filled directly because Parallel takes only ManualTimedStep.
  composite.internalSteps = {&a, &b};
  auto& scenario = Scenario(composite, trigger);
  trigger.ManualTrigger();
  // At 0.2 s the 0.1 s wait is over and the 0.3 s one is not, so the scenario still plays; at 0.4
  // s both are over.
  Seconds(0.2);
  EXPECT_TRUE(scenario.IsPlaying());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"short:start", "long:start", "short:end"}));
  Seconds(0.2);
  EXPECT_FALSE(scenario.IsPlaying());
  EXPECT_EQ(Journal().back(), "long:end");
}

}  // namespace
}  // namespace scenario_test
