// The step contract of callback steps and timed steps.

#include <gtest/gtest.h>

#include "tests/game/scenario/scenario_fixture.h"

namespace scenario_test {
namespace {

// The check inside the callback fixes the order of a completion: the playing flag drops first,
// then the callback runs, then End fires.
TEST_F(ScenarioTest, DoneCallsTheCallbackBeforeEndAndKeepsItStored) {
  auto& step = Add<ManualStep>("A");
  std::vector<std::string> order;
  step.End.Subscribe([&] { order.push_back("end"); });
  step.Play([&] {
    order.push_back("callback");
    EXPECT_FALSE(step.IsPlaying());
  });
  EXPECT_TRUE(step.IsPlaying());
  step.Complete();
  EXPECT_FALSE(step.IsPlaying());
  EXPECT_EQ(order, (std::vector<std::string>{"callback", "end"}));
  // A second completion (an abort after completing, a rerun) calls the same callback again.
  step.Rerun();
  step.Complete();
  EXPECT_EQ(order, (std::vector<std::string>{"callback", "end", "callback", "end"}));
}

// There is one callback slot, so the second Play overwrites the first callback: a single Complete
// gives 0 calls for the first and 1 for the second. The warning does not refuse the play, hence
// two plays.
TEST_F(ScenarioTest, PlayingAPlayingStepWarnsOnceAndPlaysAgainWithTheNewCallback) {
  auto& step = Add<ManualStep>("Jump");
  int first = 0, second = 0;
  step.Play([&] { ++first; });
  step.Play([&] { ++second; });
  EXPECT_EQ(Warnings(), std::vector<std::string>{AlreadyPlaying("Jump")});
  EXPECT_EQ(step.plays, 2);
  step.Complete();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// The step completes before Play returns, so Play has to mark it as playing before it runs the
// step. Otherwise the flag would stay set here and the second Play would warn.
TEST_F(ScenarioTest, AStepThatCompletesInsideItsPlayIsNotPlayingAfterwards) {
  auto& step = Add<InstantStep>("Instant");
  int calls = 0;
  step.Play([&] { ++calls; });
  EXPECT_FALSE(step.IsPlaying());
  step.Play([&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(ScenarioTest, PlayAcceptsAnEmptyCallback) {
  auto& step = Add<InstantStep>("Instant");
  int ends = 0;
  step.End.Subscribe([&] { ++ends; });
  step.Play({});
  EXPECT_EQ(ends, 1);
}

// Records the events of one step in a journal shared with authored callback listeners.
class BreakListener : public engine::Behaviour {
 public:
  void Heard() { Journal().push_back("onStepBreak"); }
};

TEST_F(ScenarioTest, ABreakFiresBreakThenTheAuthoredListenersAndNotTheCallback) {
  static std::once_flag once;
  // The registry is global and outlasts each test, so the type is registered once per process even
  // if the test is repeated.
  std::call_once(once, [] {
    auto& reg = engine::TypeRegistry::Global();
    reg.SetModule(kModule);
    reg.Component<BreakListener>("Tests.BreakListener")
        .Base<engine::Behaviour>()
        .Method("Heard", &BreakListener::Heard);
  });
  auto& listener = Add<BreakListener>("listener");
  auto& step = Add<ManualStep>("A");
  // The listener's method is given by the name "Heard", which the registration above makes known.
  step.onStepBreak.entries.push_back({engine::Ref<engine::Object>(&listener), "Heard", {}});
  step.Break.Subscribe([] { Journal().push_back("Break"); });
  bool called = false;
  step.Play([&] { called = true; });
  step.BreakOff();
  EXPECT_FALSE(step.IsPlaying());
  EXPECT_FALSE(called);
  // The exact journal also shows that a break does not go through the step's stop, which would
  // have added "A:stop".
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A:play", "Break", "onStepBreak"}));
}

TEST_F(ScenarioTest, StopImmediatelyStopsWithoutEventsOrCallback) {
  auto& step = Add<ManualStep>("A");
  int events = 0;
  step.End.Subscribe([&] { ++events; });
  step.Break.Subscribe([&] { ++events; });
  // One counter serves End, Break and the callback, so a 0 at the end rules out all three.
  step.Play([&] { ++events; });
  step.StopImmediately();
  EXPECT_FALSE(step.IsPlaying());
  EXPECT_EQ(step.stops, 1);
  EXPECT_EQ(events, 0);
  // It does not check IsPlaying: stopping a stopped step stops it again.
  step.StopImmediately();
  EXPECT_EQ(step.stops, 2);
}

TEST_F(ScenarioTest, FireAndResetFiresEndCallsTheCallbackThenForgetsIt) {
  auto& step = Add<ManualStep>("A");
  std::vector<std::string> order;
  step.End.Subscribe([&] { order.push_back("end"); });
  step.Play([&] { order.push_back("callback"); });
  // The order is the reverse of Complete: End first, then the callback. The callback is then
  // dropped, so the Complete below adds only "end".
  step.FireAndReset();
  EXPECT_EQ(order, (std::vector<std::string>{"end", "callback"}));
  step.Complete();
  EXPECT_EQ(order, (std::vector<std::string>{"end", "callback", "end"}));
}

TEST_F(ScenarioTest, ACallbackThatPlaysItsOwnStepAgainKeepsTheNewCallback) {
  auto& step = Add<ManualStep>("A");
  int firstCalls = 0, secondCalls = 0;
  step.Play([&] {
    ++firstCalls;
    // Replaces the stored callback while the old one is still running. The completion must not
    // clear the slot afterwards, or the second Complete would call nothing and secondCalls would
    // stay 0.
    step.Play([&] { ++secondCalls; });
  });
  step.Complete();
  step.Complete();
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(secondCalls, 1);
}

// ---- Timed steps ----------------------------------------------------------------------------

TEST_F(ScenarioTest, ATimedStepPlaysUntilItsRunCompletes) {
  auto& step = Add<ManualTimedStep>("Move");
  engine::Task run = step.Play();
  EXPECT_TRUE(step.Playing());
  EXPECT_FALSE(run.IsDone());
  step.Finish();
  EXPECT_TRUE(run.IsCompletedSuccessfully());
  EXPECT_FALSE(step.Playing());
  // After its run, stopping does nothing.
  step.StopImmediately();
  // A timed step ignores a stop unless it is playing, whereas a callback step is stopped again
  // each time.
  EXPECT_EQ(step.stops, 0);
}

TEST_F(ScenarioTest, StoppingAPlayingTimedStepStopsIt) {
  auto& step = Add<ManualTimedStep>("Move");
  step.Play();
  step.StopImmediately();
  EXPECT_EQ(step.stops, 1);
  EXPECT_FALSE(step.Playing());
}

TEST_F(ScenarioTest, ATimedStepPlayedWhilePlayingWarnsAndStartsAnotherRun) {
  auto& step = Add<ManualTimedStep>("Move");
  engine::Task first = step.Play();
  engine::Task second = step.Play();
  EXPECT_EQ(Warnings(), std::vector<std::string>{AlreadyPlaying("Move")});
  EXPECT_EQ(step.plays, 2);
  // Each play has a run of its own and Finish settles the oldest pending one, so only the first
  // handle is done.
  step.Finish();
  EXPECT_TRUE(first.IsDone());
  EXPECT_FALSE(second.IsDone());
}

TEST_F(ScenarioTest, ATimedStepsFailureReachesItsHandle) {
  auto& step = Add<ManualTimedStep>("Move");
  engine::Task run = step.Play();
  step.Fail("tween killed");
  EXPECT_TRUE(run.IsFaulted());
  EXPECT_EQ(run.ErrorMessage(), "tween killed");
  EXPECT_FALSE(step.Playing());
}

TEST_F(ScenarioTest, ATimedStepDestroyedDuringItsRunStillCompletesItsHandle) {
  auto& step = Add<ManualTimedStep>("Move");
  step.external = std::make_shared<engine::TaskSource>();
  // Copied before the destruction, since the step's own pointer must not be read after it. The
  // handle has to complete without the step.
  std::shared_ptr<engine::TaskSource> source = step.external;
  engine::Task run = step.Play();
  Eng().DestroyImmediate(&step.GetSceneObject());
  source->SetResult();
  EXPECT_TRUE(run.IsCompletedSuccessfully());
}

}  // namespace
}  // namespace scenario_test
