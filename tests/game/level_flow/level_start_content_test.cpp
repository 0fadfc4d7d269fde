// A lobby authored in a scene file and a level spawned from an authored template: from the tap
// through the lobby's walk to the first step of the spawned level's scenario.

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/asset_library.h"
#include "engine/assets/instantiate.h"
#include "engine/services/recording_analytics_service.h"
#include "engine/services/services.h"
#include "game/analytics/analytics.h"
#include "game/injection/injector.h"
#include "game/level_flow/game_level.h"
#include "game/level_flow/lobby.h"
#include "game/level_flow/tap_to_start_level.h"
#include "tests/game/level_flow/held_step.h"
#include "tests/support/engine_test.h"
#include "tests/support/expect_near.h"

namespace level_flow_test {
namespace {

// Resets the process-wide injector, analytics start time and analytics service both before and
// after a test, so that no state passes from one test to the next. The step type is registered
// first because the authored content can only name types the registry knows.
class LevelStartContentTest : public testing_support::EngineTest {
 protected:
  LevelStartContentTest() {
    RegisterHeldStep();
    kantrel::Injector::ResetForTesting();
    Analytics::ResetStartTime();
    // Member initialisers run before the constructor's body, so the recorder declared further down
    // already exists here.
    engine::Services::SetAnalytics(analytics);
  }
  ~LevelStartContentTest() override {
    engine::Services::SetAnalytics(nullptr);
    Analytics::ResetStartTime();
    kantrel::Injector::ResetForTesting();
  }
  static std::string Content(const std::string& file) {
    return testing_support::SourceDir() + "/tests/game/level_flow/content/" + file;
  }

  std::shared_ptr<engine::RecordingAnalyticsService> analytics =
      std::make_shared<engine::RecordingAnalyticsService>();
};

TEST_F(LevelStartContentTest, TheTapWalksThroughTheLobbyIntoTheSpawnedLevelsScenario) {
  Eng().LoadSceneNow(Eng().AddSceneSource(
      engine::AssetLibrary::FileSceneSource("LobbyScene", Content("lobby_scene.json"))));
  auto& library = Eng().GetSystem<engine::AssetLibrary>();
  const GameLevel& original =
      *library.LoadTemplate(Content("level_template.json")).GetComponent<GameLevel>();
  EXPECT_EQ(original.LevelType(), Velmora::Leveling::LevelType::Boss);

  // As the level loader spawns it.
  GameLevel& level = engine::Instantiate(original);
  // Passes the template's object name, which differs from the authored one, to show that Name()
  // does not take it over.
  level.OnLevelLoaded(original.GetSceneObject().GetName());
  EXPECT_EQ(level.Name(), "Harbour");  // the authored name, not the template's
  EXPECT_EQ(level.LevelType(), Velmora::Leveling::LevelType::Boss);
  HeldStep& first = *level.GetComponentInChildren<HeldStep>();

  Lobby& lobby = *ActiveScene().FindObject("Lobby")->GetComponent<Lobby>();
  TapToStartLevel starter;
  starter.SetLevel(&lobby, &level);
  // Has to come before Handle, which sends the event during the call and reads these values for
  // it.
  starter.AnalyticsInfo(1, 0, 1, level.LevelType() == Velmora::Leveling::LevelType::Boss,
                        level.Name());
  starter.Handle();
  ASSERT_EQ(analytics->Events().size(), 1u);
  EXPECT_EQ(analytics->Events()[0].Find("level_name")->AsText(), "Harbour");
  EXPECT_EQ(analytics->Events()[0].Find("level_type")->AsText(), "boss");

  // The two waits bracket the end of the walk: at 0.4 seconds the level has not begun, and at 0.6
  // its first step has played once.
  Seconds(0.4);
  EXPECT_EQ(first.plays, 0);
  Seconds(0.2);
  EXPECT_EQ(first.plays, 1);
  testing_support::ExpectNear(ActiveScene().FindObject("Character")->GetTransform().GetPosition(),
                              {0, 0, 3});
  // The spawned level has a step of its own, so playing it leaves the template's counter at 0.
  EXPECT_EQ(original.GetComponentInChildren<HeldStep>(true)->plays, 0);
  // The streamed message is evaluated only when the check fails, so an empty list is not indexed.
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
}

}  // namespace
}  // namespace level_flow_test
