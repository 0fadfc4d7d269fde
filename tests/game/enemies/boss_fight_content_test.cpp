// A boss fight authored in a scene file and played through the frame loop: two spline enemies
// ride in along their splines, whose triggers make them aim and ask for a delayed shot; the
// player's taps go through the tap handler and the player's weapon and kill each before its shot
// comes; the death tracker over the two then makes the boss vulnerable; two hits end the boss's
// first phase, its roar (an animation event) makes it vulnerable again, and the last hit kills
// it. The camera aim group loses the three one by one. Without taps, the first rider's shot
// hits the player and the level is reported lost.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/camera/camera.h"
#include "engine/reflect/type_registry.h"
#include "engine/spline/spline_follower.h"
#include "engine/ui/event_system.h"
#include "game/enemies/boss_enemy.h"
#include "game/enemies/camera_aim_group.h"
#include "game/enemies/group_death_tracker.h"
#include "game/enemies/spline_enemy.h"
#include "game/injection/base_injector_setup.h"
#include "game/injection/injector.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/player/cam_controller.h"
#include "game/player/player_character.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "tests/support/content_scene_test.h"

namespace {

using Enemy::BossEnemy;
using Enemy::SplineEnemy;

class BossFightContentTest : public testing_support::ContentSceneTest {
 protected:
  void Load() {
    root = &LoadContentScene("tests/game/enemies/content/boss_fight_scene.json");
    player = &Find<PlayerCharacter>("Player");
    rider1 = &Find<SplineEnemy>("Rider1");
    rider2 = &Find<SplineEnemy>("Rider2");
    boss = &Find<BossEnemy>("Warlord");
    player->OnTriggered().Subscribe([this](Weapon::WeaponHit) { ++playerHits; });
    root->handler->OnLevelFinished.Subscribe(
        [this](LevelCompletionHandler::LevelFinishResult result) { reports.push_back(result); });
  }
  /// Frames until `done` holds; false when `limit` seconds passed first.
  bool Until(const std::function<bool()>& done, double limit = 6.0) {
    const double end = Eng().GetClock().realTime + limit;
    while (!done()) {
      if (Eng().GetClock().realTime > end) return false;
      Frames(1);
    }
    return true;
  }
  /// A tap where the main camera sees the torso of `enemy`.
  void TapOn(const Enemy::BaseEnemy& enemy) {
    const engine::Vec3 torso = enemy.GetTransform().Find("Torso")->GetPosition();
    const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(torso);
    engine::EventSystem::Current().QueueTap({screen.x, screen.y});
  }

  testing_support::ContentSceneRoot* root = nullptr;
  PlayerCharacter* player = nullptr;
  SplineEnemy* rider1 = nullptr;
  SplineEnemy* rider2 = nullptr;
  BossEnemy* boss = nullptr;
  int playerHits = 0;
  std::vector<LevelCompletionHandler::LevelFinishResult> reports;
};

TEST_F(BossFightContentTest, TheTapsKillBothRidersBeforeTheirShotsAndTheBossPhaseByPhase) {
  Load();
  auto& tracker = Find<Enemy::GroupDeathTracker>("Wave");
  auto& aimGroup = Find<Enemy::CameraAimGroup>("AimGroup");
  engine::SceneObject& victory = *ActiveScene().FindObject("Victory");
  engine::SceneObject& hpBar = *ActiveScene().FindObject("HpBar");
  const engine::Image& hpFill = *ActiveScene().FindObject("Fill")->GetComponent<engine::Image>();
  int aimChanges = 0;
  aimGroup.TargetsChanged.Subscribe([&] { ++aimChanges; });
  EXPECT_EQ(rider1->Player(), player);
  EXPECT_EQ(boss->Player(), player);
  EXPECT_EQ(tracker.Alive(), 2);
  EXPECT_TRUE(aimGroup.customFrameSize);
  EXPECT_FLOAT_EQ(aimGroup.frameSize, 0.6f);
  EXPECT_EQ(aimGroup.targets.size(), 4u);

  // Rider 1 aims a fifth of the way along and asks for its shot at two fifths: shoot it while
  // that shot is pending.
  ASSERT_TRUE(Until([&] { return rider1->ShootAfterSecondsTween().IsPlaying(); }));
  EXPECT_TRUE(rider1->sightIndicator->IsActiveSelf());
  EXPECT_NEAR(rider1->GetTransform().GetPosition().x, -1.4f, 0.1f);
  TapOn(*rider1);
  ASSERT_TRUE(Until([&] { return !rider1->IsEnabled(); }));
  EXPECT_FALSE(rider1->IsAlive());
  EXPECT_FALSE(rider1->ShootAfterSecondsTween().IsPlaying());
  EXPECT_FALSE(rider1->sightIndicator->IsActiveSelf());
  EXPECT_EQ(tracker.Alive(), 1);
  EXPECT_EQ(aimChanges, 1);

  ASSERT_TRUE(Until([&] { return rider2->ShootAfterSecondsTween().IsPlaying(); }));
  EXPECT_TRUE(boss->Godmode());
  TapOn(*rider2);
  ASSERT_TRUE(Until([&] { return !rider2->IsEnabled(); }));
  // Both riders gone: the tracker made the boss vulnerable, aiming and about to shoot.
  EXPECT_EQ(tracker.Alive(), 0);
  EXPECT_EQ(aimChanges, 2);
  EXPECT_FALSE(boss->Godmode());
  EXPECT_TRUE(boss->ikSolver->IsEnabled());
  EXPECT_TRUE(boss->ShootAfterSecondsTween().IsPlaying());
  // The riders' death calls stopped their followers.
  EXPECT_FALSE(Find<engine::SplineFollower>("Rider1").follow);
  EXPECT_FALSE(Find<engine::SplineFollower>("Rider2").follow);

  // Two hits end the first phase (the first cancels the boss's shot) and the roar begins.
  TapOn(*boss);
  ASSERT_TRUE(Until([&] { return boss->HpValue() == 2; }));
  EXPECT_FALSE(boss->ShootAfterSecondsTween().IsPlaying());
  TapOn(*boss);
  ASSERT_TRUE(Until([&] { return boss->HpValue() == 1; }));
  EXPECT_TRUE(boss->Godmode());
  EXPECT_NEAR(hpFill.GetFillAmount(), 1.0f / 3.0f, 1e-5f);
  // A tap during the roar is wasted; the roar's event makes the boss vulnerable again.
  TapOn(*boss);
  Frames(30);
  EXPECT_EQ(boss->HpValue(), 1);
  ASSERT_TRUE(Until([&] { return !boss->Godmode(); }, 1.0));
  TapOn(*boss);
  ASSERT_TRUE(Until([&] { return victory.IsActiveSelf(); }));

  EXPECT_EQ(boss->HpValue(), 0);
  EXPECT_FALSE(boss->IsEnabled());
  EXPECT_FALSE(hpBar.IsActiveSelf());
  EXPECT_EQ(aimChanges, 3);
  ASSERT_EQ(aimGroup.targets.size(), 1u);
  EXPECT_EQ(aimGroup.targets[0].target->GetSceneObject().GetName(), "Chest");
  Frames(240);
  EXPECT_EQ(playerHits, 0);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
}

TEST_F(BossFightContentTest, WithoutTapsTheFirstRidersShotHitsThePlayerAndTheLevelIsLost) {
  Load();
  ASSERT_TRUE(Until([&] { return playerHits > 0; }));
  // Asked for at 2/5 of its 4-unit path at 2 units a second, fired 1.2 s later; the bullet
  // flies 10 units at 30 units a second.
  EXPECT_NEAR(Eng().GetClock().realTime, 2.0 + 1.0 / 3.0, 0.1);
  EXPECT_TRUE(rider1->IsEnabled());
  ASSERT_TRUE(Until([&] { return !reports.empty(); }, 1.5));
  EXPECT_FALSE(reports[0].Win);
  EXPECT_EQ(reports[0].BaseReward, 0);
  EXPECT_TRUE(boss->Godmode());
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

}  // namespace
