// The level start: the tutorial-complete hook plays the lobby, sends "level_start" and runs the
// level when the lobby scenario ends; the lobby passes that end on once per scene load; the
// game's level type fires its start trigger.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/services/recording_analytics_service.h"
#include "engine/services/services.h"
#include "game/analytics/analytics.h"
#include "game/injection/injector.h"
#include "game/level_flow/game_level.h"
#include "game/level_flow/lobby.h"
#include "game/level_flow/tap_to_start_level.h"
#include "game/scenario/run_method_step.h"
#include "game/scenario/scenario_trigger.h"
#include "game/scenario/step_by_step_scenario.h"
#include "tests/game/level_flow/held_step.h"
#include "tests/support/engine_test.h"

namespace level_flow_test {
namespace {

using engine::AnalyticsParameters;
using ScenarioEngine::ScenarioStep;

class LevelStartTest : public testing_support::EngineTest {
 protected:
  LevelStartTest() {
    RegisterHeldStep();
    kantrel::Injector::ResetForTesting();
    Analytics::ResetStartTime();
    engine::Services::SetAnalytics(analytics);
  }
  ~LevelStartTest() override {
    engine::Services::SetAnalytics(nullptr);
    Analytics::ResetStartTime();
    kantrel::Injector::ResetForTesting();
  }

  HeldStep& Step(const std::string& name) { return Create(name).AddComponent<HeldStep>(); }

  /// A lobby whose scenario plays `steps`; set up before it wakes, as a loaded scene is.
  Lobby& MakeLobby(const std::vector<ScenarioStep*>& steps) {
    auto& scenario = Create("LobbyScenario").AddComponent<StepByStepScenario>();
    for (ScenarioStep* s : steps) scenario.steps.emplace_back(s);
    engine::SceneObject& object = Create("Lobby");
    object.SetActive(false);
    auto& lobby = object.AddComponent<Lobby>();
    lobby.lobbyScenario = &scenario;
    object.SetActive(true);
    return lobby;
  }

  /// A level whose start trigger runs a scenario that begins with `first`; counts the
  /// trigger's firings in `levelRuns`.
  GameLevel& MakeLevel(ScenarioStep& first) {
    auto& trigger = Create("Start").AddComponent<ScenarioEngine::ScenarioTrigger>();
    engine::SceneObject& object = Create("LevelScenario");
    object.SetActive(false);
    auto& scenario = object.AddComponent<StepByStepScenario>();
    scenario.triggers.emplace_back(&trigger);
    scenario.steps.emplace_back(&first);
    object.SetActive(true);
    trigger.OnScenarioTriggered.Subscribe([this] {
      ++levelRuns;
      eventsAtLevelRun.push_back(analytics->Events().size());
    });
    auto& level = Create("Level").AddComponent<GameLevel>();
    level.startTrigger = &trigger;
    return level;
  }

  std::shared_ptr<engine::RecordingAnalyticsService> analytics =
      std::make_shared<engine::RecordingAnalyticsService>();
  int levelRuns = 0;
  // The number of analytics events sent when the level ran, per run.
  std::vector<size_t> eventsAtLevelRun;
};

TEST_F(LevelStartTest, TheTapPlaysTheLobbySendsLevelStartAndRunsTheLevelWhenTheLobbyEnds) {
  auto& walk = Step("Walk");
  auto& first = Step("First");
  Lobby& lobby = MakeLobby({&walk});
  GameLevel& level = MakeLevel(first);
  TapToStartLevel starter;  // as the game loop makes it, with no level
  starter.SetLevel(&lobby, &level);
  starter.AnalyticsInfo(1, 0, 1, false, "Old");
  starter.AnalyticsInfo(11, 2, 2, true, "Harbour");  // replaces the whole record

  starter.Handle();
  EXPECT_EQ(walk.plays, 1);
  ASSERT_EQ(analytics->Events().size(), 1u);
  EXPECT_EQ(analytics->Events()[0].name, "level_start");
  const AnalyticsParameters expected = {
      {"level_number", 11},   {"level_count", 2},        {"level_loop", 2},
      {"level_type", "boss"}, {"level_name", "Harbour"}, {"level_random", false},
  };
  EXPECT_EQ(analytics->Events()[0].parameters, expected);

  // A lobby that does not end holds the level back.
  Seconds(2.0);
  EXPECT_EQ(levelRuns, 0);
  EXPECT_EQ(first.plays, 0);

  walk.Release();
  EXPECT_EQ(levelRuns, 1);
  EXPECT_EQ(first.plays, 1);
  EXPECT_EQ(analytics->Events().size(), 1u);
}

TEST_F(LevelStartTest, ALobbyEndingInsideItsStartRunsTheLevelBeforeLevelStartIsSent) {
  struct Case {
    const char* name;
    bool instantStep;  // else the lobby scenario has no steps at all
  };
  for (const Case& c : {Case{"no steps", false}, Case{"an instant step", true}}) {
    SCOPED_TRACE(c.name);
    analytics->Clear();
    levelRuns = 0;
    eventsAtLevelRun.clear();
    std::vector<ScenarioStep*> steps;
    if (c.instantStep)
      steps.push_back(&Create("Nod").AddComponent<CustomScenarioSteps::RunMethodStep>());
    Lobby& lobby = MakeLobby(steps);
    auto& first = Step("First");
    GameLevel& level = MakeLevel(first);
    TapToStartLevel starter;
    starter.SetLevel(&lobby, &level);

    starter.Handle();
    EXPECT_EQ(eventsAtLevelRun, std::vector<size_t>{0});
    EXPECT_EQ(first.plays, 1);
    ASSERT_EQ(analytics->Events().size(), 1u);
    EXPECT_EQ(analytics->Events()[0].name, "level_start");
  }
}

TEST_F(LevelStartTest, TheLobbyEndIsPassedOnOnceAndTheStarterRunsTheLevelOnce) {
  auto& walk = Step("Walk");
  Lobby& lobby = MakeLobby({&walk});
  GameLevel& level = MakeLevel(Step("First"));
  int lobbyEnds = 0;
  lobby.ScenarioEnd.Subscribe([&] { ++lobbyEnds; });
  TapToStartLevel starter;
  starter.SetLevel(&lobby, &level);
  starter.Handle();
  walk.Release();
  EXPECT_EQ(lobbyEnds, 1);
  EXPECT_EQ(levelRuns, 1);

  // The lobby scenario's cursor never rewinds: a second run ends at once, but the lobby no
  // longer listens; and the starter has stopped listening to the lobby.
  lobby.PlayScenario();
  EXPECT_EQ(lobbyEnds, 1);
  lobby.ScenarioEnd.Raise();
  EXPECT_EQ(levelRuns, 1);
}

TEST_F(LevelStartTest, AStarterGoneBeforeTheLobbyEndsIsNotCalled) {
  auto& walk = Step("Walk");
  Lobby& lobby = MakeLobby({&walk});
  GameLevel& level = MakeLevel(Step("First"));
  auto starter = std::make_unique<TapToStartLevel>();
  starter->SetLevel(&lobby, &level);
  starter->Handle();
  starter.reset();
  walk.Release();
  EXPECT_EQ(levelRuns, 0);
}

TEST_F(LevelStartTest, AStarterWithoutALobbyFailsBeforeSendingAnything) {
  GameLevel& level = MakeLevel(Step("First"));
  TapToStartLevel starter(&level);
  EXPECT_THROW(starter.Handle(), engine::DeadReferenceError);
  EXPECT_TRUE(analytics->Events().empty());
  EXPECT_EQ(levelRuns, 0);
}

TEST_F(LevelStartTest, RunLevelFiresTheStartTrigger) {
  auto& first = Step("First");
  GameLevel& level = MakeLevel(first);
  EXPECT_EQ(level.LevelType(), Velmora::Leveling::LevelType::Regular);
  level.RunLevel();
  EXPECT_EQ(levelRuns, 1);
  EXPECT_EQ(first.plays, 1);
}

}  // namespace
}  // namespace level_flow_test
