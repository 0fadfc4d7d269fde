// The demo game played by the bot, for what shows only in the whole game: the magazine strip
// after a second fight of the main scene, and a win from the level controls while a squad is
// still shooting, which stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/session/level_controls.h"
#include "app/session/main_scene.h"
#include "app/session/run_session.h"
#include "app/validation/content_validation.h"
#include "app/validation/register_all_types.h"
#include "engine/services/services.h"
#include "game/enemies/generic_enemy.h"
#include "game/player/player_character.h"
#include "game/ui/level_fail_screen.h"
#include "game/ui/level_win_screen.h"
#include "game/ui/weapon_mag_indicator.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "tests/support/demo_run_settings.h"

namespace {

class DemoPlayTest : public testing::Test {
 protected:
  void Start(double skill, int levels) {
    app::RegisterAllTypes();
    session.reset();
    engine::Services::Reset();
    const std::filesystem::path content = std::filesystem::path(SIGHTLINE_SOURCE_DIR) / "content";
    ASSERT_TRUE(app::UseContentFolder(content).empty());
    app::RunSession::Settings settings = testing_support::BotRunSettings(content, levels);
    settings.bot.skill = skill;
    session = std::make_unique<app::RunSession>(settings, [this](const app::TranscriptEntry& e) {
      if (e.event == "level_finish") finishes.push_back(e.fields.value("result", ""));
    });
  }
  void TearDown() override {
    session.reset();
    engine::Services::Reset();
  }
  engine::Scene& Scene() { return session->Runner().GetEngine().GetActiveScene(); }
  template <class T>
  T& Only() {
    const std::vector<T*> found = Scene().FindComponents<T>();
    if (found.size() != 1) throw std::runtime_error("not one component of the kind asked for");
    return *found.front();
  }
  /// Plays frames until `done` holds; false when the run ends or `frames` have passed first.
  bool PlayUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      if (!session->Step()) return false;
    }
    return done();
  }

  std::unique_ptr<app::RunSession> session;
  std::vector<std::string> finishes;
  int switchedOn = 0;
};

TEST_F(DemoPlayTest, TheMagazineStripShowsTheWholeMagazineAtTheSecondFight) {
  Start(1.0, 1);
  ASSERT_TRUE(session->PlayUntilLevel(1).has_value());
  auto& tap = Only<TapToShootHandler>();
  auto& strip = Only<Ui::WeaponBulletIndicator::WeaponMagIndicator>();
  const PlayerCharacter& actor = Only<PlayerCharacter>();
  // A member, not a local: the subscription lives until the session goes, after the test body.
  tap.StateChanged.Subscribe([this](bool on) { switchedOn += on ? 1 : 0; });
  ASSERT_TRUE(PlayUntil([&] { return switchedOn == 2; }, 60 * 120));
  ASSERT_TRUE(session->Step());
  const Weapon::GenericWeapon& gun = *actor.weapon;
  ASSERT_EQ(gun.Ammo(), gun.magSize);  // refilled for the fight
  EXPECT_EQ(static_cast<int>(strip.Indicators().size()), gun.magSize);
  const auto lit = std::count_if(strip.Indicators().begin(), strip.Indicators().end(),
                                 [](const auto& icon) { return icon.Get()->IsEnabled(); });
  EXPECT_EQ(lit, gun.magSize);
}

TEST_F(DemoPlayTest, AWinFromTheLevelControlsWhileASquadShootsStands) {
  // At skill 0 the bot never shoots: the squad sees the character and fires at it.
  Start(0.0, 2);
  ASSERT_TRUE(session->PlayUntilLevel(1).has_value());
  const auto shooting = [&] {
    for (const Enemy::GenericEnemy* enemy : Scene().FindComponents<Enemy::GenericEnemy>())
      if (enemy->ShotPending()) return true;
    return false;
  };
  ASSERT_TRUE(PlayUntil(shooting, 60 * 120));
  ASSERT_TRUE(app::LevelControls::EndLevel(Scene(), true));
  // The pending shots and the chain would hit the character within a few seconds.
  bool failShown = false;
  for (int i = 0; i < 60 * 4 && session->Step(); ++i)
    for (const Ui::LevelFailScreen* screen : Scene().FindComponents<Ui::LevelFailScreen>())
      failShown = failShown || screen->GetSceneObject().IsActiveInHierarchy();
  EXPECT_FALSE(failShown);
  EXPECT_EQ(finishes, std::vector<std::string>{"win"});
  // The bot closes the win screen: the win is paid and the next level is played.
  ASSERT_TRUE(session->PlayUntilLevel(2).has_value());
  EXPECT_EQ(finishes, std::vector<std::string>{"win"});
  EXPECT_EQ(session->Observer().CurrentProgress().levelNumber, 2);
}

}  // namespace
