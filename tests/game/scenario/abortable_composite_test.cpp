// Abortable steps at the level end, and the composite of callback steps.

#include <gtest/gtest.h>

#include "game/injection/injector.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/scenario/composite_scenario_step.h"
#include "game/scenario/step_by_step_scenario.h"
#include "tests/game/scenario/scenario_fixture.h"

namespace scenario_test {
namespace {

using CustomScenarioSteps::CompositeScenarioStep;
using kantrel::Injector;

// Checks how a reported level end reaches the steps that listen for it, and how a composite turns
// the ends and breaks of its children into its own. The handler is bound before a test adds its
// steps, because a step is injected and subscribes as it wakes up. Tests then report the level end
// by hand and compare recorded aborts, stops and journal entries. For composites the children are
// made first, wrapped and played, then completed or broken one by one.
class AbortTest : public ScenarioTest {
 protected:
  // The initializer of handler runs before this body, so the injector is given a live object.
  AbortTest() { Injector::Bind<LevelCompletionHandler>(handler); }
  std::shared_ptr<LevelCompletionHandler> handler = std::make_shared<LevelCompletionHandler>();

  // The counters hang on the composite's own events, not on those of its children, so they stay at
  // 0 until the composite itself ends or breaks.
  CompositeScenarioStep& Composite(std::vector<ScenarioEngine::ScenarioStep*> children) {
    auto& composite = Add<CompositeScenarioStep>("composite");
    for (auto* c : children) composite.steps.emplace_back(c);
    composite.End.Subscribe([this] { ++compositeEnds; });
    composite.Break.Subscribe([this] { ++compositeBreaks; });
    return composite;
  }
  int compositeEnds = 0;
  int compositeBreaks = 0;
};

TEST_F(AbortTest, AnAbortableStepThatNeverPlayedIsAbortedAtTheLevelEnd) {
  auto& step = Add<RecordingAbortable>("Aim");  // injected at wake-up
  handler->ReportLevelFinished(true, 100, 100, 1.0f);
  EXPECT_EQ(step.plays, 0);
  EXPECT_EQ(step.aborts, std::vector<bool>{true});
  // It listened once: a second report reaches it no more.
  handler->ReportLevelFinished(false, 0, 0, 0);
  // Had the step stayed subscribed, the second report, a loss, would have made this {true, false}.
  EXPECT_EQ(step.aborts, std::vector<bool>{true});
}

TEST_F(AbortTest, AStepInjectedSeveralTimesIsAbortedOnce) {
  // At wake-up, then by a pass that meets it as an abortable step and as its own type.
  auto& step = Add<RecordingAbortable>("Aim");
  Injector::InjectAll(ActiveScene());
  Injector::InjectToSceneObject(step.GetSceneObject(), false);
  handler->ReportLevelFinished(false, 0, 0, 0);
  // One subscription per injection would have recorded false several times for this single report.
  EXPECT_EQ(step.aborts, std::vector<bool>{false});
}

TEST_F(AbortTest, AbortStopsListeningSoTheLevelEndDoesNotReachTheStep) {
  auto& step = Add<RecordingAbortable>("Aim");
  step.Abort();
  handler->ReportLevelFinished(true, 100, 100, 1.0f);
  // The one false comes from the direct Abort(); the win reported afterwards would have added a
  // true.
  EXPECT_EQ(step.aborts, std::vector<bool>{false});
}

TEST_F(AbortTest, StepsAreAbortedInTheOrderTheySubscribed) {
  Add<RecordingAbortable>("First");
  Add<RecordingAbortable>("Second");
  handler->ReportLevelFinished(true, 100, 100, 1.0f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"First:abort", "Second:abort"}));
}

TEST_F(AbortTest, AStepWithoutABoundHandlerDoesNotListen) {
  // Drops the binding made by the fixture's constructor, so the step's wake-up finds no handler to
  // subscribe to.
  Injector::ResetForTesting();
  Injector::AddAssemblies({kModule});
  auto& step = Add<RecordingAbortable>("Aim");
  EXPECT_EQ(Errors(),
            std::vector<std::string>{"No type LevelCompletionHandler in dependency map!"});
  step.Abort();  // still works for authored wiring
  EXPECT_EQ(step.aborts, std::vector<bool>{false});
}

// A step that ends itself on the level's abort never advances its sequence: not after it had
// completed there already, not while it plays, and not through a composite around it.
struct AbortedSequenceCase {
  const char* name;
  bool completedBefore;  // A completed before the level's end (the sequence is at B)
  bool inComposite;      // A plays inside a composite, the sequence's first step
};

class AbortedSequence : public AbortTest,
                        public ::testing::WithParamInterface<AbortedSequenceCase> {};

TEST_P(AbortedSequence, StaysWhereItWasAtTheLevelsEnd) {
  const AbortedSequenceCase& c = GetParam();
  auto& a = Add<RecordingAbortable>("A");
  a.doneOnAbort = true;
  ScenarioEngine::ScenarioStep* first = &a;
  if (c.inComposite) first = &Composite({&a});
  auto& b = Add<ManualStep>("B");
  auto& win = Add<ManualStep>("Win");  // where the level's winning step would stand
  engine::SceneObject& object = Create("sequence");
  auto& sequence = object.AddComponent<StepByStepScenario>();
  sequence.steps = {first, &b, &win};
  sequence.Run();
  if (c.completedBefore) {
    a.Complete();
    ASSERT_EQ(sequence.CurrentStep(), &b);
  }
  ScenarioEngine::ScenarioStep* at = sequence.CurrentStep();

  handler->ReportLevelFinished(false, 0, 0, 0.0f);  // the character was hit
  EXPECT_EQ(a.aborts, std::vector<bool>{false});
  EXPECT_EQ(sequence.CurrentStep(), at);
  EXPECT_FALSE(win.IsPlaying());
  EXPECT_EQ(compositeEnds, c.inComposite && c.completedBefore ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    LevelEnd, AbortedSequence,
    ::testing::Values(AbortedSequenceCase{"AfterItCompleted", true, false},
                      AbortedSequenceCase{"WhileItPlays", false, false},
                      AbortedSequenceCase{"InACompositeWhileItPlays", false, true},
                      AbortedSequenceCase{"InACompositeAfterItCompleted", true, true}),
    [](const ::testing::TestParamInfo<AbortedSequenceCase>& param) { return param.param.name; });

// ---- Composite ------------------------------------------------------------------------------

TEST_F(AbortTest, ACompositeWithoutChildrenNeverCompletes) {
  auto& composite = Composite({});
  bool done = false;
  composite.Play([&] { done = true; });
  Frames(3);
  EXPECT_FALSE(done);
  EXPECT_TRUE(composite.IsPlaying());
}

TEST_F(AbortTest, ACompositeCompletesWhenAllChildrenHaveEnded) {
  auto& a = Add<ManualStep>("A");
  auto& b = Add<ManualStep>("B");
  auto& composite = Composite({&a, &b});
  bool done = false;
  composite.Play([&] { done = true; });
  // Children are started together in list order, but may end in any order: B ends first below.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A:play", "B:play"}));
  b.Complete();
  EXPECT_FALSE(done);
  a.Complete();
  EXPECT_TRUE(done);
  EXPECT_EQ(compositeEnds, 1);
  EXPECT_FALSE(composite.IsPlaying());
}

TEST_F(AbortTest, AChildCompletingInsideItsPlayIsCountedAtOnce) {
  auto& a = Add<ManualStep>("A");
  auto& b = Add<InstantStep>("B");
  auto& composite = Composite({&a, &b});
  bool done = false;
  // B ends while the composite is still inside Play. If that end were lost, completing A would
  // leave the count one short and done would stay false.
  composite.Play([&] { done = true; });
  EXPECT_FALSE(done);
  a.Complete();
  EXPECT_TRUE(done);
}

TEST_F(AbortTest, ACompositeOfInstantChildrenCompletesInsideItsPlay) {
  auto& a = Add<InstantStep>("A");
  auto& b = Add<InstantStep>("B");
  auto& composite = Composite({&a, &b});
  bool done = false;
  composite.Play([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_FALSE(composite.IsPlaying());
}

TEST_F(AbortTest, AChildsEndIsCountedOnceEvenIfItEndsAgain) {
  auto& a = Add<ManualStep>("A");
  auto& b = Add<ManualStep>("B");
  auto& composite = Composite({&a, &b});
  composite.Play({});
  a.Complete();
  a.Complete();  // its end handler is gone: not counted twice
  // Counting A twice would reach two ends for two children and finish the composite while B still
  // plays.
  EXPECT_EQ(compositeEnds, 0);
  b.Complete();
  EXPECT_EQ(compositeEnds, 1);
}

TEST_F(AbortTest, ABreakingChildStopsItsSiblingsAndTheCompositeWaitsForGood) {
  auto& a = Add<ManualStep>("A");
  auto& b = Add<ManualStep>("B");
  auto& c = Add<ManualStep>("C");
  auto& composite = Composite({&a, &b, &c});
  bool done = false;
  composite.Play([&] { done = true; });
  b.BreakOff();
  EXPECT_EQ(a.stops, 1);
  // The child that broke is not stopped by the composite; only its siblings are.
  EXPECT_EQ(b.stops, 0);
  EXPECT_EQ(c.stops, 1);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_FALSE(c.IsPlaying());
  // The composite neither completes nor breaks, even when the others end afterwards.
  a.Complete();
  c.Complete();
  c.BreakOff();
  EXPECT_FALSE(done);
  EXPECT_EQ(compositeEnds, 0);
  EXPECT_EQ(compositeBreaks, 0);
  EXPECT_TRUE(composite.IsPlaying());
  EXPECT_EQ(c.stops, 1);  // a second break stops nothing: the break handlers are gone
}

TEST_F(AbortTest, StoppingOrAbortingACompositeStopsEveryChild) {
  auto& a = Add<ManualStep>("A");
  auto& b = Add<ManualStep>("B");
  auto& composite = Composite({&a, &b});
  composite.Play({});
  composite.StopImmediately();
  EXPECT_EQ(a.stops, 1);
  EXPECT_EQ(b.stops, 1);
  EXPECT_FALSE(composite.IsPlaying());
  handler->ReportLevelFinished(false, 0, 0, 0);
  // StopImmediately does not end the composite's listening: the level end stops both children a
  // second time, although they are no longer playing.
  EXPECT_EQ(a.stops, 2);
  EXPECT_EQ(b.stops, 2);
}

TEST_F(AbortTest, ACompositeGoneBeforeItsChildrenIsNotReached) {
  auto& a = Add<ManualStep>("A");
  auto& composite = Composite({&a});
  composite.Play({});
  // The children outlive the composite here, so their later events must not call into the
  // destroyed object.
  Eng().DestroyImmediate(&composite.GetSceneObject());
  a.Complete();
  a.BreakOff();
  EXPECT_EQ(compositeEnds, 0);
}

}  // namespace
}  // namespace scenario_test
