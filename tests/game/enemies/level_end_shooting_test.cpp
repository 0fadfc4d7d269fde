// Once the level's result is decided (won, or lost at the character's hit) no enemy shoots:
// pending shots are dropped and new ones refused, by every kind of enemy, and a shot already in
// flight does not hurt the character.

#include <gtest/gtest.h>

#include "game/enemies/boss_enemy.h"
#include "game/enemies/spline_enemy.h"
#include "tests/game/enemies/armed_enemy_rig.h"

namespace enemies_test {
namespace {

class LevelEndShootingTest : public ArmedEnemyTest {
 protected:
  // The character of the game: its hits and the level's end go through the completion handler.
  LevelEndShootingTest() { player.player->Inject(player.tap, player.levelEnd, player.cams); }

  /// Counts the bullets `weapon` spends (listening is also what makes it spend them).
  void CountShots(Weapon::GenericWeapon& weapon) {
    weapon.AmmoChanged.Subscribe([this](int) { ++shots; });
  }
  int shots = 0;
};

struct LevelEndCase {
  const char* name;
  bool won;  // the level was won (else lost at a hit on the character)
};

class AfterTheLevelsEnd : public LevelEndShootingTest,
                          public ::testing::WithParamInterface<LevelEndCase> {};

TEST_P(AfterTheLevelsEnd, NoSplineEnemyOrBossShoots) {
  auto sniper = Spline("Sniper", {0, 0, 10});
  auto boss = Boss();
  CountShots(*sniper.weapon);
  CountShots(*boss.weapon);
  sniper.enemy->Aim();
  sniper.enemy->ShootAfterSeconds(0.5f);
  boss.enemy->ShootAfterSeconds(0.5f);
  if (GetParam().won)
    player.levelEnd->ReportLevelFinished(true, 100, 100, 1.0f);
  else
    player.player->Trigger(ShotWith());
  const size_t fallen = playerHits.size();

  Seconds(1.0);  // the pending shots come due
  sniper.enemy->Shoot();
  boss.enemy->Shoot();
  Seconds(1.5);
  EXPECT_EQ(shots, 0);
  EXPECT_EQ(playerHits.size(), fallen);
  ASSERT_EQ(player.reports->size(), 1u);
  EXPECT_EQ(player.reports->front().first.Win, GetParam().won);
  EXPECT_FALSE(sniper.enemy->ShootAfterSecondsTween().IsPlaying());
  EXPECT_FALSE(boss.enemy->ShootAfterSecondsTween().IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(EitherEnd, AfterTheLevelsEnd,
                         ::testing::Values(LevelEndCase{"Won", true},
                                           LevelEndCase{"LostAtAHit", false}),
                         [](const ::testing::TestParamInfo<LevelEndCase>& param) {
                           return param.param.name;
                         });

TEST_F(LevelEndShootingTest, AShotInFlightAtTheWinDoesNotHurtTheCharacter) {
  auto sniper = Spline("Sniper", {0, 0, 10});
  CountShots(*sniper.weapon);
  sniper.enemy->Shoot();
  // The weapon fires two frames later: the win comes in between.
  player.levelEnd->ReportLevelFinished(true, 100, 100, 1.0f);
  Seconds(1.5);
  EXPECT_TRUE(playerHits.empty());
  ASSERT_EQ(player.reports->size(), 1u);
  EXPECT_TRUE(player.reports->front().first.Win);
}

}  // namespace
}  // namespace enemies_test
