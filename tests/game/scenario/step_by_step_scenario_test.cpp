// The sequential runner: advancing on Done only, the never-rewound cursor, triggers.

#include <gtest/gtest.h>

#include "game/scenario/auto_start_trigger.h"
#include "game/scenario/scenario_trigger.h"
#include "game/scenario/step_by_step_scenario.h"
#include "tests/game/scenario/scenario_fixture.h"

namespace scenario_test {
namespace {

// Runs a StepByStepScenario over steps the test controls and checks when it advances, what it
// reports as current and how often it ends. Sequence fills the step and trigger lists while the
// object is inactive, so they are complete before it wakes, and counts ScenarioEnd in `ends`.
// Completing a step moves the runner on inside that same call, so most checks need no frames. The
// cursor only goes forward: each Run or completion takes the next entry, and going past the last
// one raises the end again.
class SequenceTest : public ScenarioTest {
 protected:
  /// A sequence over `steps`, woken, with its ends counted.
  StepByStepScenario& Sequence(std::vector<ScenarioEngine::ScenarioStep*> steps,
                               std::vector<ScenarioEngine::ScenarioTrigger*> triggers = {}) {
    engine::SceneObject& object = Create("sequence");
    object.SetActive(false);
    auto& sequence = object.AddComponent<StepByStepScenario>();
    for (auto* s : steps) sequence.steps.emplace_back(s);
    for (auto* t : triggers) sequence.triggers.emplace_back(t);
    object.SetActive(true);
    // Subscribed after activation, so an end raised while the sequence wakes would not be counted.
    sequence.ScenarioEnd.Subscribe([this] { ++ends; });
    return sequence;
  }
  int ends = 0;
};

TEST_F(SequenceTest, AnEmptySequenceEndsInsideItsStart) {
  auto& sequence = Sequence({});
  sequence.Run();
  EXPECT_FALSE(sequence.IsPlaying());
  EXPECT_EQ(ends, 1);
}

TEST_F(SequenceTest, StepsThatCompleteInsidePlayRunToTheEndInsideTheStart) {
  auto& a = Add<InstantStep>("A");
  auto& b = Add<InstantStep>("B");
  auto& c = Add<InstantStep>("C");
  auto& sequence = Sequence({&a, &b, &c});
  // Null both before the start and after the end, so it cannot tell the two apart.
  EXPECT_EQ(sequence.CurrentStep(), nullptr);
  sequence.Run();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A:play", "B:play", "C:play"}));
  EXPECT_FALSE(sequence.IsPlaying());
  EXPECT_EQ(sequence.CurrentStep(), nullptr);
  EXPECT_EQ(ends, 1);
}

TEST_F(SequenceTest, TheSequenceMovesOnOnlyWhenTheCurrentStepCompletes) {
  auto& a = Add<ManualStep>("A");
  auto& b = Add<ManualStep>("B");
  auto& sequence = Sequence({&a, &b});
  sequence.Run();
  EXPECT_TRUE(sequence.IsPlaying());
  EXPECT_EQ(sequence.CurrentStep(), &a);
  a.Complete();
  EXPECT_EQ(sequence.CurrentStep(), &b);
  EXPECT_EQ(ends, 0);
  b.Complete();
  EXPECT_EQ(sequence.CurrentStep(), nullptr);
  EXPECT_FALSE(sequence.IsPlaying());
  EXPECT_EQ(ends, 1);
}

TEST_F(SequenceTest, TheNextStepStartsBeforeTheCompletedStepsEndListeners) {
  auto& a = Add<ManualStep>("A");
  auto& b = Add<ManualStep>("B");
  auto& sequence = Sequence({&a, &b});
  a.End.Subscribe([&] {
    // A is not the last entry, so CurrentStep is B here; after a last step it would be null and
    // GetName would have no object.
    Journal().push_back(std::string("A:end, current ") + sequence.CurrentStep()->GetName());
  });
  sequence.Run();
  a.Complete();
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A:play", "B:play", "A:end, current B"}));
}

TEST_F(SequenceTest, ABreakHoldsTheSequenceForGood) {
  auto& a = Add<ManualStep>("A");
  auto& b = Add<ManualStep>("B");
  auto& sequence = Sequence({&a, &b});
  sequence.Run();
  a.BreakOff();
  Frames(3);
  EXPECT_TRUE(sequence.IsPlaying());
  EXPECT_EQ(sequence.CurrentStep(), &a);
  EXPECT_EQ(b.plays, 0);
  EXPECT_EQ(ends, 0);
}

TEST_F(SequenceTest, AStepThatNeverCompletesIsTheLastOneStarted) {
  auto& a = Add<InstantStep>("A");
  auto& never = Add<ManualStep>("Never");
  auto& c = Add<InstantStep>("C");
  auto& sequence = Sequence({&a, &never, &c});
  sequence.Run();
  Frames(3);
  EXPECT_EQ(c.plays, 0);
  EXPECT_EQ(sequence.CurrentStep(), &never);
  EXPECT_TRUE(sequence.IsPlaying());
}

TEST_F(SequenceTest, ASecondStartPlaysTheNextStepBesideTheCurrentOne) {
  auto& a = Add<ManualStep>("A");
  auto& b = Add<ManualStep>("B");
  auto& c = Add<ManualStep>("C");
  auto& sequence = Sequence({&a, &b, &c});
  sequence.Run();
  // Nothing has completed yet: this start moves the cursor from A to B and leaves A running.
  sequence.Run();
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_EQ(sequence.CurrentStep(), &b);
  // A is no longer current, yet its completion still takes the next entry, C.
  a.Complete();  // advances again
  EXPECT_TRUE(c.IsPlaying());
  // The cursor is already past C, so the end is raised while C is still playing.
  b.Complete();  // runs out
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(sequence.IsPlaying());
  c.Complete();  // runs out again
  EXPECT_EQ(ends, 2);
}

TEST_F(SequenceTest, AnEndedSequenceEndsAgainAtOnceWhenStarted) {
  auto& a = Add<InstantStep>("A");
  auto& sequence = Sequence({&a});
  sequence.Run();
  // The cursor stays behind the last entry, so A is not replayed; only the end is raised again.
  sequence.Run();
  EXPECT_EQ(a.plays, 1);
  EXPECT_EQ(ends, 2);
  EXPECT_FALSE(sequence.IsPlaying());
}

TEST_F(SequenceTest, AStepListedTwicePlaysTwice) {
  auto& a = Add<ManualStep>("A");
  auto& sequence = Sequence({&a, &a});
  sequence.Run();
  // The same object fills both entries, so its completion starts it again. A subscription left
  // over from the first entry would make the next completion count twice and bring `ends` to 2.
  a.Complete();
  EXPECT_EQ(a.plays, 2);
  EXPECT_TRUE(a.IsPlaying());
  a.Complete();
  EXPECT_EQ(ends, 1);
}

TEST_F(SequenceTest, TriggersStartTheSequenceUntilItIsDestroyed) {
  auto& trigger = Add<ScenarioEngine::ScenarioTrigger>("trigger");
  auto& a = Add<ManualStep>("A");
  auto& sequence = Sequence({&a}, {&trigger});
  trigger.ManualTrigger();
  EXPECT_TRUE(sequence.IsPlaying());
  EXPECT_EQ(a.plays, 1);
  // Destroys at once, so `sequence` must not be used below; the trigger, A and `ends` outlive it.
  Eng().DestroyImmediate(&sequence.GetSceneObject());
  trigger.ManualTrigger();
  EXPECT_EQ(a.plays, 1);
  EXPECT_EQ(trigger.OnScenarioTriggered.Count(), 0);
  // A step completing after its sequence is gone advances nothing.
  a.Complete();
  EXPECT_EQ(ends, 0);
}

TEST_F(SequenceTest, AnAutoStartTriggerFiresAtItsFirstFrame) {
  auto& trigger = Add<CustomScenarioTriggers::AutoStartTrigger>("auto");
  auto& a = Add<InstantStep>("A");
  auto& sequence = Sequence({&a}, {&trigger});
  EXPECT_EQ(a.plays, 0);
  Frames(1);
  EXPECT_EQ(a.plays, 1);
  EXPECT_EQ(ends, 1);
  Frames(2);
  EXPECT_EQ(a.plays, 1);
  EXPECT_FALSE(sequence.IsPlaying());
}

}  // namespace
}  // namespace scenario_test
