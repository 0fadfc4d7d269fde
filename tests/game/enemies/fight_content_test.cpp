// A fight authored in a scene file and played through the frame loop: a lookout sees the
// player's character and shoots, its squad is alerted and fires its chain, and the player's taps
// (through the UI event system and the tap handler) kill the three one by one; the squad
// reports its death, which starts the scenario whose level-completed step wins the level. The
// same scene without taps ends in the loss report once the first bolt reaches the character.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/camera/camera.h"
#include "engine/reflect/type_registry.h"
#include "engine/ui/event_system.h"
#include "game/enemies/enemy_group.h"
#include "game/enemies/generic_enemy.h"
#include "game/injection/base_injector_setup.h"
#include "game/injection/injector.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/player/cam_controller.h"
#include "game/player/player_character.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "tests/support/content_scene_test.h"

namespace {

using Enemy::GenericEnemy;
using Result = LevelCompletionHandler::LevelFinishResult;

class FightContentTest : public testing_support::ContentSceneTest {
 protected:
  /// Loads the scene and listens to its reports, its squad and its character.
  void LoadFight() {
    root_ = &LoadContentScene("tests/game/enemies/content/fight_scene.json");
    player_ = &Find<PlayerCharacter>("Player");
    squad_ = &Find<Enemy::EnemyGroup>("Squad");
    root_->handler->OnLevelFinished.Subscribe([this](Result result) {
      reports_.push_back(result);
      reportTimes_.push_back(Now());
    });
    squad_->GroupDead.Subscribe([this] { groupDeadTimes_.push_back(Now()); });
    player_->OnTriggered().Subscribe(
        [this](Weapon::WeaponHit) { playerHitTimes_.push_back(Now()); });
    for (const char* name : {"Lookout", "Left", "Right"}) {
      GenericEnemy& enemy = Find<GenericEnemy>(name);
      enemy.Dead.Subscribe([this, name](GenericEnemy&) { deaths_.push_back(name); });
    }
  }

  double Now() { return Eng().GetClock().realTime; }
  void RunTo(double time) {
    while (Now() < time - 1e-9) Frames(1);
  }
  /// Bolts on their way to the character.
  int BoltsInFlight() {
    int count = 0;
    for (auto* ammo : ActiveScene().FindComponents<Weapon::Ammo::GenericAmmo>())
      if (ammo->target().Get() == player_) ++count;
    return count;
  }

  testing_support::ContentSceneRoot* root_ = nullptr;
  PlayerCharacter* player_ = nullptr;
  Enemy::EnemyGroup* squad_ = nullptr;
  std::vector<Result> reports_;
  std::vector<double> reportTimes_, groupDeadTimes_, playerHitTimes_;
  std::vector<std::string> deaths_;
};

TEST_F(FightContentTest, ThePlayerShootsTheSquadOneByOneAndTheLevelIsWon) {
  LoadFight();
  // The lookout sees the character in the first frame and fires 0.3 s later; the hive sight
  // alerts the other two at 1.5 s; the chain has the left one fire at 1.8 s.
  RunTo(2.0);
  EXPECT_EQ(BoltsInFlight(), 2);
  EXPECT_FALSE(Find<GenericEnemy>("Left").Searching());
  EXPECT_FALSE(Find<GenericEnemy>("Right").Searching());
  EXPECT_EQ(squad_->Count(), 2);  // the lookout fired first and left the count

  TapOnTorso("Lookout");
  RunTo(2.5);
  EXPECT_EQ(deaths_, std::vector<std::string>{"Lookout"});
  TapOnTorso("Left");
  RunTo(3.5);  // the chain's turn of the right one came at 3.3 s
  EXPECT_EQ(BoltsInFlight(), 3);
  EXPECT_EQ(deaths_, (std::vector<std::string>{"Lookout", "Left"}));
  EXPECT_TRUE(reports_.empty());
  TapOnTorso("Right");
  RunTo(4.0);

  EXPECT_EQ(deaths_, (std::vector<std::string>{"Lookout", "Left", "Right"}));
  ASSERT_EQ(groupDeadTimes_.size(), 1u);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_TRUE(reports_[0].Win);
  EXPECT_EQ(reports_[0].BaseReward, 150);
  EXPECT_EQ(reports_[0].Progress, 1.0f);
  EXPECT_EQ(reportTimes_[0], groupDeadTimes_[0]);  // the outro reports in the same frame
  EXPECT_TRUE(playerHitTimes_.empty());
  EXPECT_EQ(squad_->Count(), 0);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(FightContentTest, WithoutTapsTheFirstBoltKillsTheCharacterAndTheLevelIsLost) {
  LoadFight();
  const engine::Vec3 nozzle = ActiveScene()
                                  .FindObject("Lookout")
                                  ->GetTransform()
                                  .Find("Gun")
                                  ->Find("Nozzle")
                                  ->GetPosition();
  const float distance = glm::distance(nozzle, player_->Target()->GetPosition());
  RunTo(20.0);
  EXPECT_TRUE(deaths_.empty());
  EXPECT_TRUE(groupDeadTimes_.empty());
  // The lookout's bolt leaves its gun two frame ends after the shot at 0.3 s and flies at one
  // unit per second; it arrives first, and the loss report follows one real second later.
  ASSERT_FALSE(playerHitTimes_.empty());
  EXPECT_NEAR(playerHitTimes_[0], 0.3 + 2 * kFrame + distance, 2 * kFrame);
  ASSERT_FALSE(reports_.empty());
  EXPECT_FALSE(reports_[0].Win);
  EXPECT_NEAR(reportTimes_[0] - playerHitTimes_[0], 1.0, 1.0 / 30.0);
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
