// The overlay's level controls on the demo game played by the bot: no level to end before one
// plays (the overlay's end buttons greyed with the reason, as while the run is recorded), a win or
// a loss reported at once through the game's own path (its end screen shows, the level counts as
// ended once, and closing the screen advances or replays the level), and a run played up to a later
// level's start, as `sightline render --level` does.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/session/level_controls.h"
#include "app/session/main_scene.h"
#include "app/session/run_session.h"
#include "app/validation/content_validation.h"
#include "app/validation/register_all_types.h"
#include "engine/services/services.h"
#include "game/ui/level_fail_screen.h"
#include "game/ui/level_win_screen.h"
#include "tests/support/demo_run_settings.h"

namespace {

class LevelControlsTest : public testing::Test {
 protected:
  void SetUp() override { Start(); }
  // A fresh run of the game from its start, with a fresh save.
  void Start(double skill = 1.0, int levels = 100) {
    app::RegisterAllTypes();
    // The engine of the last run goes before the next one starts.
    session.reset();
    engine::Services::Reset();
    const std::filesystem::path content = std::filesystem::path(SIGHTLINE_SOURCE_DIR) / "content";
    ASSERT_TRUE(app::UseContentFolder(content).empty());
    app::RunSession::Settings settings = testing_support::BotRunSettings(content, levels);
    settings.bot.skill = skill;
    session = std::make_unique<app::RunSession>(settings, nullptr);
  }
  void TearDown() override {
    session.reset();
    engine::Services::Reset();
  }
  const engine::Scene& Scene() { return session->Runner().GetEngine().GetActiveScene(); }
  template <class Screen>
  bool Shows() {
    for (const Screen* screen : Scene().FindComponents<Screen>())
      if (screen->GetSceneObject().IsActiveInHierarchy()) return true;
    return false;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(session->Step());
  }

  // The overlay's end buttons now, as "on" or "off: <reason>".
  std::string Buttons(bool logged = false) {
    const app::LevelControls::EndButtons end = app::LevelControls::EndButtonsNow(Scene(), logged);
    return end.enabled ? (end.reason.empty() ? "on" : "on with a reason: " + end.reason)
                       : "off: " + end.reason;
  }

  std::unique_ptr<app::RunSession> session;
};

constexpr const char* kNoLevel = "off: Win level and Lose level wait for a level in play.";
constexpr const char* kEnded =
    "off: Win level and Lose level wait for the next level: this one has ended.";
constexpr const char* kLogged =
    "off: Win level and Lose level are off while the run is recorded or transcribed: a replay "
    "could not end the level by hand again.";

TEST_F(LevelControlsTest, EndsThePlayingLevelThroughTheGamesEndScreens) {
  for (const bool win : {true, false}) {
    SCOPED_TRACE(win ? "win" : "loss");
    Start();
    // The consent window and the tutorial screen come first: no level plays yet.
    EXPECT_FALSE(app::LevelControls::LevelInPlay(Scene()));
    EXPECT_FALSE(app::LevelControls::EndLevel(Scene(), win));
    EXPECT_EQ(Buttons(), kNoLevel);
    EXPECT_EQ(Buttons(true), kLogged);
    ASSERT_TRUE(session->PlayUntilLevel(1).has_value());
    for (int i = 0; i < 600 && !app::LevelControls::LevelInPlay(Scene()); ++i) Frames(1);
    ASSERT_TRUE(app::LevelControls::LevelInPlay(Scene()));
    EXPECT_EQ(Buttons(), "on");
    EXPECT_EQ(Buttons(true), kLogged);
    const std::vector<std::string> steps = app::LevelControls::PlayingSteps(Scene());
    ASSERT_FALSE(steps.empty());
    // "<path> (<registered type>)", the level's first step when the level has just started.
    EXPECT_NE(steps.front().find(" (CustomScenarioSteps."), std::string::npos) << steps.front();
    EXPECT_EQ(steps.front().rfind("Quay/", 0), 0u) << steps.front();

    ASSERT_TRUE(app::LevelControls::EndLevel(Scene(), win));
    Frames(2);
    EXPECT_EQ(Shows<Ui::LevelWinScreen>(), win);
    EXPECT_EQ(Shows<Ui::LevelFailScreen>(), !win);
    EXPECT_FALSE(app::LevelControls::LevelInPlay(Scene()));
    EXPECT_FALSE(app::LevelControls::EndLevel(Scene(), win));
    EXPECT_EQ(Buttons(), kEnded);
    EXPECT_EQ(session->Observer().LevelEnds(), 1);
    // The bot closes the screen: a win goes on to level 2, a loss plays level 1 again.
    const std::optional<double> next = session->PlayUntilLevel(win ? 2 : 1);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(session->Observer().LevelEnds(), 1);
    EXPECT_EQ(session->Observer().CurrentProgress().levelNumber, win ? 2 : 1);
  }
}

TEST_F(LevelControlsTest, TheBotPlaysUpToALaterLevelsStart) {
  const std::optional<double> started = session->PlayUntilLevel(3);
  ASSERT_TRUE(started.has_value());
  EXPECT_EQ(session->Observer().LevelEnds(), 2);
  const app::RunObserver::Progress progress = session->Observer().CurrentProgress();
  EXPECT_TRUE(progress.playing);
  EXPECT_EQ(progress.levelNumber, 3);
  EXPECT_NEAR(session->Runner().Seconds() - *started, progress.secondsPlayed, 1e-9);
  EXPECT_LT(progress.secondsPlayed, 0.1);
}

TEST_F(LevelControlsTest, ARunThatStopsBeforeTheLevelStartsSaysSo) {
  // At skill 0 the bot never shoots: every level end is a loss, level 2 never comes.
  Start(0.0, 3);
  EXPECT_FALSE(session->PlayUntilLevel(2).has_value());
  EXPECT_EQ(session->Observer().LevelEnds(), 3);
  EXPECT_EQ(session->Ended(), app::RunSession::End::Levels);
}

}  // namespace
