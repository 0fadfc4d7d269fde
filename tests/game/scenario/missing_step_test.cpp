// Step lists with an entry that is null or whose step was destroyed: each runner reports the
// entry once, passes over it, and goes on with the others, so the level end reaches every
// abortable step and a sequence moves past the gap.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/injection/injector.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/scenario/composite_parallel_scenario_step.h"
#include "game/scenario/composite_scenario_step.h"
#include "game/scenario/step_by_step_scenario.h"
#include "tests/game/scenario/scenario_fixture.h"

namespace scenario_test {
namespace {

using CustomScenarioSteps::CompositeScenarioStep;
using ScenarioEngine::ScenarioStep;

// The ways an entry can be missing: empty from the start, or pointing to a step that was destroyed
// before or after the runner started.
enum class Gap { Null, DestroyedBeforePlay, DestroyedWhilePlaying };

struct GapCase {
  const char* name;
  Gap gap;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const GapCase& c, std::ostream* os) {
  *os << c.name;
}

const GapCase kGapCases[] = {{"NullEntry", Gap::Null},
                             {"DestroyedBeforePlay", Gap::DestroyedBeforePlay},
                             {"DestroyedWhilePlaying", Gap::DestroyedWhilePlaying}};

// Builds the expected error text, with index counted from zero.
// Skipped("StepByStepScenario.steps", "Sequence", 1) gives "Step list StepByStepScenario.steps of
// Sequence: entry 1 is null or destroyed and is skipped".
std::string Skipped(const std::string& list, const std::string& object, int index) {
  return "Step list " + list + " of " + object + ": entry " + std::to_string(index) +
         " is null or destroyed and is skipped";
}

class GapTest : public ScenarioTest {
 protected:
  // The handler is bound before a test adds its steps, so they can have it injected as they are
  // created. Its initializer below runs before this body, so it is not null here.
  GapTest() { kantrel::Injector::Bind<LevelCompletionHandler>(handler); }
  std::shared_ptr<LevelCompletionHandler> handler = std::make_shared<LevelCompletionHandler>();
};

class MissingStepTest : public GapTest, public testing::WithParamInterface<GapCase> {
 protected:
  /// The middle step of a list: null, or a step destroyed before or after `play` starts the
  /// list's runner.
  template <class Play>
  void WithGap(ScenarioStep& middle, Play play) {
    // At most one of the two destroys runs. For Gap::Null neither does, because the list already
    // holds nullptr in place of the step, put there by Middle.
    if (GetParam().gap == Gap::DestroyedBeforePlay) DestroyNow(middle);
    play();
    if (GetParam().gap == Gap::DestroyedWhilePlaying) DestroyNow(middle);
  }
  ScenarioStep* Middle(ScenarioStep& step) const {
    return GetParam().gap == Gap::Null ? nullptr : &step;
  }
  // Destroys the whole object, then runs a frame so that the step is gone before the test goes on.
  // The caller's reference is dead afterwards and must not be used.
  void DestroyNow(ScenarioStep& step) {
    Eng().Destroy(&step.GetSceneObject());
    Frames(1);
  }
};

// The gap sits between A and C, so a runner that gave up at the missing entry would leave C
// playing. Later shows that the handler also goes on to the listeners after the composite.
TEST_P(MissingStepTest, TheLevelEndStopsACompositesOtherChildrenAndReachesLaterListeners) {
  auto& a = Add<ManualStep>("A");
  auto& b = Add<ManualStep>("B");
  auto& c = Add<ManualStep>("C");
  auto& composite = Add<CompositeScenarioStep>("Together");
  composite.steps = {&a, Middle(b), &c};
  auto& later = Add<RecordingAbortable>("Later");  // listens after the composite
  WithGap(b, [&] { composite.Play({}); });
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_TRUE(c.IsPlaying());

  handler->ReportLevelFinished(false, 0, 0, 0.5f);
  EXPECT_EQ(a.stops, 1);
  EXPECT_EQ(c.stops, 1);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_FALSE(c.IsPlaying());
  EXPECT_EQ(later.aborts, std::vector<bool>{false});
  composite.StopImmediately();  // met again: not reported again
  EXPECT_EQ(Errors(), std::vector<std::string>{Skipped(
                          "CustomScenarioSteps.CompositeScenarioStep.steps", "Together", 1)});
}

TEST_P(MissingStepTest, ASequenceMovesPastTheGapAndEnds) {
  auto& a = Add<ManualStep>("A");
  auto& b = Add<ManualStep>("B");
  auto& c = Add<ManualStep>("C");
  auto& sequence = Add<StepByStepScenario>("Sequence");
  // When A completes, the cursor meets the gap at entry 1, reports it and plays C at entry 2. When
  // C completes, it meets the null at entry 3, reports it and ends the sequence, so a gap at the
  // end does not hold the end back.
  sequence.steps = {&a, Middle(b), &c, nullptr};
  int ends = 0;
  sequence.ScenarioEnd.Subscribe([&] { ++ends; });
  // Destroyed while playing: while the first step plays, before the cursor reaches the gap.
  WithGap(b, [&] { sequence.Run(); });
  a.Complete();
  EXPECT_EQ(sequence.CurrentStep(), &c);
  EXPECT_TRUE(c.IsPlaying());
  c.Complete();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(sequence.IsPlaying());
  // B is missing from the journal in all three cases: even when it is destroyed after the run
  // starts, the sequence is still on A and has not played it.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A:play", "C:play"}));
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{Skipped("StepByStepScenario.steps", "Sequence", 1),
                                      Skipped("StepByStepScenario.steps", "Sequence", 3)}));
}

INSTANTIATE_TEST_SUITE_P(Gaps, MissingStepTest, testing::ValuesIn(kGapCases),
                         [](const testing::TestParamInfo<GapCase>& param) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // suffixes, so a new case needs a name without spaces or dashes.
                           return std::string(param.param.name);
                         });

// The list has two entries but only one step is played, so A's completion alone must finish the
// composite. Counting the null entry as well would leave it waiting for a second completion that
// cannot come.
TEST_F(GapTest, ACompositeWaitsOnlyForTheChildrenItPlayed) {
  auto& a = Add<ManualStep>("A");
  auto& composite = Add<CompositeScenarioStep>("Together");
  composite.steps = {nullptr, &a};
  bool done = false;
  composite.Play([&] { done = true; });
  a.Complete();
  EXPECT_TRUE(done);
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(GapTest, AParallelCompositeRunsAndStopsTheStepsThatAreThere) {
  auto& a = Add<ManualTimedStep>("A");
  auto& gone = Add<ManualTimedStep>("Gone");
  auto& composite = Add<ScenarioEngine::CompositeParallelScenarioStep>("Doors");
  // The list puts the destroyed step first, a live one in the middle and a null last, so A is
  // reached only if the runner passes over entry 0, and the errors name entries 0 and 2.
  composite.internalSteps = {&gone, &a, nullptr};
  Eng().Destroy(&gone.GetSceneObject());
  Frames(1);
  engine::Task run = composite.Play();
  EXPECT_EQ(a.plays, 1);
  // The stop walks the same list and meets both gaps again, yet the errors checked at the end hold
  // each of them once.
  composite.StopImmediately();
  EXPECT_EQ(a.stops, 1);
  // The timed step is finished by hand, after which the task returned by Play must have completed
  // without an exception, in spite of the two gaps.
  a.Finish();
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  const std::string list = "ScenarioEngine.CompositeParallelScenarioStep.internalSteps";
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{Skipped(list, "Doors", 0), Skipped(list, "Doors", 2)}));
}

}  // namespace
}  // namespace scenario_test
