// Whole levels through the frame loop, from authored content (a main scene and two level
// templates under content/game_loop) and a save store in a real file: a fresh install's first
// frame, the tutorial screen's tap, the lobby walk, the tutorial pointer's tap and the shot it
// fires, a spline run and a jump, the level-completed step, the win screen, its close, the
// payment and the saved progress, and the reload that loads the second level from the save
// document; there the tutorial is bypassed, an enemy's shot kills the character, the fail
// screen's close reloads the same level and nothing in the save changes. Every tap goes through
// the UI event system at the element's place on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/camera/camera.h"
#include "engine/camera/virtual_camera.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/ui/text.h"
#include "game/enemies/base_prop.h"
#include "game/player/player_character.h"
#include "game/scenario/tutorial.h"
#include "tests/engine/storage/temp_folder.h"
#include "tests/game/level_flow/game_loop_fixture.h"
#include "tests/support/expect_near.h"

namespace game_loop_test {
namespace {

class GameLoopContentTest : public GameLoopTest {
 protected:
  GameLoopContentTest() { UseStore(std::make_shared<engine::FileKeyValueStore>(folder.Path())); }

  /// The save document as the store's file holds it now (a fresh store reading the file).
  nlohmann::json SavedDocument() const {
    engine::FileKeyValueStore reread(folder.Path());
    return nlohmann::json::parse(reread.GetString("p", "{}"));
  }
  bool Shown(const std::string& object) { return ActiveScene().FindObject(object)->IsActiveSelf(); }
  std::string TextOf(const std::string& object) { return Find<engine::Text>(object).text; }
  std::string LevelName() {
    GameLevel* level = Loop().GetLevelLoader()->CurrentLevel().Get();
    return level != nullptr ? level->GetSceneObject().GetName() : "none";
  }
  /// Runs frames until `done` holds (at most `limit` frames); calls `each` after every frame.
  bool FramesUntil(const std::function<bool()>& done, int limit,
                   const std::function<void()>& each = {}) {
    for (int frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      Frames(1);
      if (each) each();
    }
    return done();
  }

  storage_test::TempFolder folder;
};

TEST_F(GameLoopContentTest, AWonFirstLevelPaysAndLoadsTheSecondWhoseLossBringsItBack) {
  LoadMainScene(Content("game_loop/main_scene.json"));
  ASSERT_EQ(Builds().size(), 1u);
  EXPECT_EQ(LastBuild().progress->CurrentGlobalLevelIndex(), 1);  // a fresh install
  EXPECT_FALSE(Shown("Overlay"));                                 // hidden at its wake-up

  // ---- level 1: first frame, tutorial screen ---------------------------------------------
  Frames(1);
  EXPECT_EQ(LevelName(), "Dockside 1");
  EXPECT_TRUE(Shown("TutorScreen"));
  EXPECT_TRUE(Shown("Coins"));
  EXPECT_EQ(TextOf("Amount"), "0");
  EXPECT_EQ(social->InitializeCount(), 1);

  TapOn("TutorScreen");
  EXPECT_FALSE(Shown("TutorScreen"));
  EXPECT_FALSE(Shown("Coins"));
  ASSERT_EQ(analytics->EventsNamed("level_start").size(), 1u);
  EXPECT_EQ(analytics->EventsNamed("level_start")[0].Find("level_name")->AsText(), "Dockside");

  // The lobby walks the character to the gate; then the level's first step points at the crate.
  auto& player = Find<PlayerCharacter>("Player");
  ASSERT_TRUE(FramesUntil([&] { return Shown("Overlay"); }, 120));
  testing_support::ExpectNear(player.GetTransform().GetPosition(), {0, 0, 1}, 1e-3f);
  engine::SceneObject& crate = *ActiveScene().FindObject("Crate");
  const engine::Vec3 crateOnScreen =
      engine::Camera::Main()->WorldToScreenPoint(crate.GetTransform().GetPosition());
  const engine::Vec2 pointer = Find<Ui::Tutorial>("Overlay").pointer->GetScreenPosition();
  EXPECT_NEAR(pointer.x, crateOnScreen.x, 1e-2f);
  EXPECT_NEAR(pointer.y, crateOnScreen.y, 1e-2f);

  // The tap on the pointer: the player's shot breaks the crate, which lets the run begin; the
  // run, the jump to the left and the level-completed step follow.
  TapOn("Overlay");
  EXPECT_FALSE(Shown("Overlay"));
  auto& body = Find<engine::AnimationController>("Player");
  std::vector<int> movement{body.GetInteger("Movement")};
  ASSERT_TRUE(FramesUntil([&] { return Shown("WinScreen"); }, 900,
                          [&] {
                            const int now = body.GetInteger("Movement");
                            if (now != movement.back()) movement.push_back(now);
                          }));
  EXPECT_FALSE(crate.GetComponent<BaseProp>()->IsEnabled());
  EXPECT_EQ(movement, (std::vector<int>{0, 3, 1, 6, 1, 0}));
  testing_support::ExpectNear(player.GetTransform().GetPosition(), {0, 0, 9}, 1e-3f);
  EXPECT_EQ(TextOf("WinLevel"), "LEVEL 1");
  EXPECT_EQ(TextOf("WinReward"), "+250 ");
  EXPECT_TRUE(Shown("Coins"));
  EXPECT_TRUE(SavedDocument().empty());  // nothing saved yet

  // ---- the close: payment, progress, reload from the saved document ------------------------
  TapOn("WinNext");
  const nlohmann::json won = SavedDocument();
  EXPECT_EQ(won["c"], 100);
  EXPECT_EQ(won["gl"], 2);
  EXPECT_EQ(won["cl"], 1);
  ASSERT_EQ(Builds().size(), 2u);
  EXPECT_EQ(LastBuild().progress->CurrentGlobalLevelIndex(), 2);
  EXPECT_EQ(LastBuild().wallet->Currency(), 100);
  EXPECT_EQ(ActiveScene().FindObject("Dockside 1"), nullptr);

  // ---- level 2: the tutorial is bypassed, an enemy's shot ends it ---------------------------
  Frames(1);
  EXPECT_EQ(LevelName(), "Warehouse 1");
  EXPECT_EQ(TextOf("Amount"), "100");
  TapOn("TutorScreen");
  std::vector<double> hits;
  Find<PlayerCharacter>("Player").OnTriggered().Subscribe(
      [&](Weapon::WeaponHit) { hits.push_back(Eng().GetClock().realTime); });
  bool overlayShown = false;
  ASSERT_TRUE(FramesUntil([&] { return Shown("FailScreen"); }, 900,
                          [&] { overlayShown = overlayShown || Shown("Overlay"); }));
  EXPECT_FALSE(overlayShown);
  ASSERT_EQ(hits.size(), 1u);
  // The loss is reported one real second after the hit.
  EXPECT_GE(Eng().GetClock().realTime - hits[0], 1.0 - 1e-6);
  EXPECT_LT(Eng().GetClock().realTime - hits[0], 1.0 + 2 * kFrame);
  EXPECT_TRUE(Find<engine::VirtualCamera>("DeathCam").IsEnabled());
  EXPECT_EQ(TextOf("FailLevel"), "LEVEL 2");
  const auto finishes = analytics->EventsNamed("level_finish");
  ASSERT_EQ(finishes.size(), 2u);
  EXPECT_EQ(finishes[0].Find("result")->AsText(), "win");
  EXPECT_EQ(finishes[1].Find("result")->AsText(), "lose");
  EXPECT_EQ(finishes[1].Find("level_number")->AsInt(), 2);
  EXPECT_EQ(finishes[1].Find("level_name")->AsText(), "Warehouse");

  TapOn("FailNext");
  EXPECT_EQ(SavedDocument(), won);
  ASSERT_EQ(Builds().size(), 3u);
  Frames(1);
  EXPECT_EQ(LevelName(), "Warehouse 1");
  EXPECT_TRUE(Shown("TutorScreen"));
  EXPECT_EQ(LastBuild().progress->CurrentGlobalLevelIndex(), 2);
  EXPECT_EQ(LastBuild().wallet->Currency(), 100);
  EXPECT_EQ(TextOf("Amount"), "100");
  EXPECT_EQ(analytics->EventsNamed("level_start").size(), 2u);
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
}

}  // namespace
}  // namespace game_loop_test
