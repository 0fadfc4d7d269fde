// A scenario authored in a scene file: the runner's scene pass, a trigger, a sequence with a
// composite, and a parallel timed scenario, played through the frame loop to their end.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "game/injection/injector.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/scenario/base_scenario.h"
#include "game/scenario/composite_scenario_step.h"
#include "game/scenario/step_by_step_scenario.h"
#include "tests/game/scenario/scenario_fixture.h"

namespace scenario_test {
namespace {

class ScenarioContentTest : public ScenarioTest {
 protected:
  // The runner lists the test module itself.
  ScenarioContentTest() { kantrel::Injector::ResetForTesting(); }

  void LoadScene() {
    const std::string file =
        testing_support::SourceDir() + "/tests/game/scenario/content/scenario_scene.json";
    const int index =
        Eng().AddSceneSource(engine::AssetLibrary::FileSceneSource("ScenarioScene", file));
    Eng().LoadSceneNow(index);
  }
  template <class T>
  T& Find(const std::string& object) {
    engine::SceneObject* o = ActiveScene().FindObject(object);
    EXPECT_NE(o, nullptr) << object;
    T* c = o->GetComponent<T>();
    EXPECT_NE(c, nullptr) << object;
    return *c;
  }
};

TEST_F(ScenarioContentTest, AnAuthoredScenarioPlaysToItsEndThroughTheFrameLoop) {
  LoadScene();
  EXPECT_EQ(log_.Texts(engine::LogLevel::Info),
            std::vector<std::string>{"[kantrel] Starting injection for ScenarioScene"});
  auto& sequence = Find<StepByStepScenario>("Sequence");
  auto& doors = Find<ScenarioEngine::BaseScenario>("Doors");
  auto& greet = Find<StageStep>("Greet");
  int ends = 0;
  sequence.ScenarioEnd.Subscribe([&] { ++ends; });
  // The pass injected the step before it woke and injected itself.
  EXPECT_EQ(greet.injections, 2);
  EXPECT_FALSE(sequence.IsPlaying());

  Frames(1);  // the auto-start trigger's first frame starts both runners
  EXPECT_TRUE(sequence.IsPlaying());
  EXPECT_TRUE(doors.IsPlaying());
  EXPECT_EQ(sequence.CurrentStep(), ActiveScene().FindObject("Walk")->GetComponent<FrameStep>());

  int frames = 1;
  while (ends == 0 && frames < 600) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(sequence.IsPlaying());
  EXPECT_EQ(sequence.CurrentStep(), nullptr);
  // The walk updates in frames 1 to 3 and completes in frame 3; the composite's children start
  // then and get their first update later in that frame (they come after the walk in the update
  // order), so the slower one completes in frame 3 + 4 - 1.
  EXPECT_EQ(frames, 6);

  Seconds(0.5);
  EXPECT_FALSE(doors.IsPlaying());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Walk:play", "left door:start", "right door:start",
                                                 "Walk:done", "Greet:hall", "Left:play",
                                                 "Right:play", "Left:done", "Right:done",
                                                 "left door:end", "right door:end"}));
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(ScenarioContentTest, TheLevelEndReachesEveryAuthoredAbortableStep) {
  LoadScene();
  auto handler = std::any_cast<std::shared_ptr<LevelCompletionHandler>>(
      kantrel::Injector::GetDependencyFor(typeid(LevelCompletionHandler)));
  ASSERT_NE(handler, nullptr);
  auto& sequence = Find<StepByStepScenario>("Sequence");
  auto& together = Find<CustomScenarioSteps::CompositeScenarioStep>("Together");
  auto& left = Find<FrameStep>("Left");
  auto& right = Find<FrameStep>("Right");
  int ends = 0;
  sequence.ScenarioEnd.Subscribe([&] { ++ends; });
  // The composite starts once the walk before it has completed.
  for (int frame = 0; frame < 10 && !together.IsPlaying(); ++frame) Frames(1);
  ASSERT_TRUE(together.IsPlaying());
  ASSERT_TRUE(left.IsPlaying());
  ASSERT_TRUE(right.IsPlaying());

  handler->ReportLevelFinished(false, 0, 0, 0.5f);
  // The composite's abort stops both children where they stand.
  EXPECT_FALSE(left.IsPlaying());
  EXPECT_FALSE(right.IsPlaying());
  // The inactive step was injected by the pass and never played, yet it hears the level end.
  auto& aim = Find<RecordingAbortable>("Aim");
  EXPECT_EQ(aim.aborts, std::vector<bool>{false});
  EXPECT_EQ(aim.plays, 0);
  // Stopped children never complete, so the sequence waits on the composite for good.
  Frames(10);
  EXPECT_EQ(ends, 0);
  const std::vector<std::string>& journal = Journal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Left:done"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Right:done"), 0);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace scenario_test
