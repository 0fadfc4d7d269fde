// Authoring errors of spline enemies and bosses: each is reported once with the enemy's path, the
// enemy is played through everything it offers without a crash, and a well-made enemy of the
// same scene still works afterwards.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/game/enemies/armed_enemy_rig.h"

namespace enemies_test {
namespace {

using Enemy::BossEnemy;
using Enemy::SplineEnemy;
using BossRig = ArmedEnemy<BossEnemy>;
using SplineRig = ArmedEnemy<SplineEnemy>;

struct AuthoringCase {
  std::string name;
  /// Breaks a boss (phases of 3 and 2 points); unset for a spline enemy case.
  std::function<void(BossRig&)> breakBoss;
  /// Breaks a spline enemy; unset for a boss case.
  std::function<void(SplineRig&)> breakSpline;
  std::string error;
  /// Whether the enemy dies from the hits it is given.
  bool dies = true;
  /// Whether its shots reach the player.
  bool shoots = true;
};

void PrintTo(const AuthoringCase& c, std::ostream* out) {
  *out << c.name;
}

class ArmedEnemyAuthoringTest : public ArmedEnemyTest,
                                public ::testing::WithParamInterface<AuthoringCase> {};

TEST_P(ArmedEnemyAuthoringTest, IsReportedOnceAndBreaksNothingElse) {
  const AuthoringCase& c = GetParam();
  bool dead = false;
  if (c.breakBoss) {
    BossRig rig = Boss([&](BossRig& r) {
      r.enemy->healthPoints.resize(2);
      r.enemy->healthPoints[0].Value = 3;
      r.enemy->healthPoints[1].Value = 2;
      c.breakBoss(r);
    });
    BossEnemy& boss = *rig.enemy;
    boss.Dead.Subscribe([&](BossEnemy&) { dead = true; });
    boss.AimToPlayer();
    boss.Shoot();
    boss.ShootAfterSeconds(0.2f);
    Seconds(0.5);
    for (int i = 0; i < 6; ++i) {
      boss.ReceiveHits(true);
      (i % 2 == 0 ? rig.torso : rig.head)->Trigger(ShotWith());
    }
  } else {
    SplineRig rig = Spline("Sniper", {0, 0, 10}, c.breakSpline);
    rig.enemy->Dead.Subscribe([&](SplineEnemy&) { dead = true; });
    rig.enemy->Aim();
    rig.enemy->Shoot();
    rig.enemy->ShootAfterSeconds(0.2f);
    Seconds(0.5);
    rig.torso->Trigger(ShotWith());
  }
  Seconds(0.5);
  EXPECT_EQ(dead, c.dies);
  EXPECT_EQ(!playerHits.empty(), c.shoots);
  EXPECT_EQ(log_.Count(c.error), 1);
  EXPECT_EQ(Errors().size(), 1u) << Errors().back();

  // The rest of the level goes on: another enemy wakes, aims, shoots and dies.
  const size_t hitsBefore = playerHits.size();
  SplineRig other = Spline("Bystander", {3, 0, 10});
  bool otherDead = false;
  other.enemy->Dead.Subscribe([&](SplineEnemy&) { otherDead = true; });
  other.enemy->Aim();
  other.enemy->Shoot();
  Seconds(0.2);
  other.head->Trigger(ShotWith());
  EXPECT_TRUE(otherDead);
  EXPECT_EQ(playerHits.size(), hitsBefore + 1);
  EXPECT_EQ(Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArmedEnemyAuthoringTest,
    ::testing::Values(
        AuthoringCase{
            "BossWithoutPhases", [](BossRig& r) { r.enemy->healthPoints.clear(); }, nullptr,
            "'Warlord' Enemy.BossEnemy.healthPoints: a boss needs at least one phase: it cannot be "
            "hurt",
            false},
        // The empty phase is skipped: the boss still dies after its five points.
        AuthoringCase{"BossWithAPhaseOfNoPoints",
                      [](BossRig& r) {
                        r.enemy->healthPoints.insert(r.enemy->healthPoints.begin() + 1,
                                                     BossEnemy::HealthPack{});
                      },
                      nullptr,
                      "'Warlord' Enemy.BossEnemy.healthPoints: phase 1 has 0 points; each phase "
                      "needs at least 1"},
        AuthoringCase{"BossWithANegativePhase",
                      [](BossRig& r) { r.enemy->healthPoints[0].Value = -3; }, nullptr,
                      "'Warlord' Enemy.BossEnemy.healthPoints: phase 0 has -3 points; each phase "
                      "needs at least 1"},
        AuthoringCase{"BossWithoutHealthBar", [](BossRig& r) { r.enemy->hpBarRoot = nullptr; },
                      nullptr,
                      "'Warlord' Enemy.BossEnemy.hpBarRoot: no hpBarRoot is set: the health bar is "
                      "never hidden"},
        AuthoringCase{"BossWithoutHealthBarFill", [](BossRig& r) { r.enemy->hpBarValue = nullptr; },
                      nullptr,
                      "'Warlord' Enemy.BossEnemy.hpBarValue: no hpBarValue is set: a hit on the "
                      "boss fails"},
        AuthoringCase{"BossWithoutWeapon", [](BossRig& r) { r.enemy->weapon = nullptr; }, nullptr,
                      "'Warlord' Enemy.BossEnemy.weapon: no weapon is set: the boss cannot shoot",
                      true, false},
        AuthoringCase{"SplineEnemyWithoutWeapon", nullptr,
                      [](SplineRig& r) { r.enemy->weapon = nullptr; },
                      "'Sniper' Enemy.SplineEnemy.weapon: no weapon is set: the enemy cannot shoot",
                      true, false}),
    [](const ::testing::TestParamInfo<AuthoringCase>& param) { return param.param.name; });

}  // namespace
}  // namespace enemies_test
