// The boss: phases of points with the bar, invulnerability between phases until ReceiveHits,
// death after the last phase, a hit cancelling a pending shot (but not a pending aim), the
// delayed calls in real time, and the arm and shot operations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "engine/render/particle_effect.h"
#include "engine/runtime/time.h"
#include "game/weapons/fire_damage_handler.h"
#include "tests/game/enemies/armed_enemy_rig.h"

namespace enemies_test {
namespace {

using Enemy::BossEnemy;
using engine::MethodArg;
using Weapon::Ammo::WeaponAbility;
using Lines = std::vector<std::string>;
using BossRig = ArmedEnemy<BossEnemy>;

class BossEnemyTest : public ArmedEnemyTest {
 protected:
  /// A boss with phases of the given points; every phase end, death and Done goes to `journal`.
  BossRig PhasedBoss(std::vector<int> points,
                     const std::function<void(BossRig&)>& setUp = nullptr) {
    return Boss([&](BossRig& r) {
      for (size_t i = 0; i < points.size(); ++i) {
        BossEnemy::HealthPack pack;
        pack.Value = points[i];
        pack.Done.AddListener([this, i] { journal.push_back("Done" + std::to_string(i + 1)); });
        r.enemy->healthPoints.push_back(std::move(pack));
      }
      r.enemy->HitPackEnd.Subscribe([this](BossEnemy& boss) {
        journal.push_back(boss.Godmode() ? "HitPackEnd (invulnerable)" : "HitPackEnd");
      });
      r.enemy->Dead.Subscribe([this](BossEnemy&) { journal.push_back("Dead"); });
      r.enemy->diedAction.AddListener([this] { journal.push_back("diedAction"); });
      if (setUp) setUp(r);
    });
  }
  static void ReceiveHits(BossEnemy& boss, bool v) {
    ASSERT_TRUE(engine::TypeRegistry::Global().InvokeMethod(boss, "ReceiveHits", MethodArg(v)));
  }
  Lines journal;
};

TEST_F(BossEnemyTest, PhasesOfThreeAndTwoPointsEndOneByOneAndTheLastEndsInDeath) {
  engine::ParticleEffect* flames = nullptr;
  BossRig rig = PhasedBoss({3, 2}, [&](BossRig& r) {
    // A freezing shot on a boss takes a point like any other: the mapped effect never runs.
    engine::SceneObject& fx =
        r.root->GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Flames"));
    fx.SetActive(false);
    flames = &fx.AddComponent<engine::ParticleEffect>();
    auto& effect = r.root->GetTransform()
                       .AdoptChild(engine::SceneObject::CreateDetached("Fire"))
                       .AddComponent<Weapon::AmmoEffects::FireDamageHandler>();
    effect.fireFx = flames;
    r.enemy->hitEffectMap = {{WeaponAbility::Freeze, &effect}};
  });
  BossEnemy& boss = *rig.enemy;
  EXPECT_EQ(boss.HpValue(), 5);
  EXPECT_EQ(boss.TotalHpValue(), 5);
  EXPECT_EQ(boss.Stage(), 0u);
  EXPECT_FLOAT_EQ(rig.bar->GetFillAmount(), 1.0f);
  EXPECT_FALSE(rig.solver->IsEnabled());
  EXPECT_EQ(rig.solver->Target(), &boss.GetTransform());

  // Invulnerable from the start: the hit is ignored and the zone stays open.
  EXPECT_TRUE(boss.Godmode());
  rig.torso->Trigger(ShotWith());
  EXPECT_EQ(boss.HpValue(), 5);
  EXPECT_TRUE(rig.torso->IsEnabled());

  ReceiveHits(boss, true);
  rig.torso->Trigger(ShotWith(WeaponAbility::Freeze));
  rig.head->Trigger(ShotWith());
  EXPECT_TRUE(journal.empty());
  rig.torso->Trigger(ShotWith());
  EXPECT_EQ(journal, (Lines{"Done1", "HitPackEnd"}));  // invulnerable only after the event
  EXPECT_FLOAT_EQ(rig.bar->GetFillAmount(), 0.4f);
  EXPECT_EQ(boss.HpValue(), 2);
  EXPECT_EQ(boss.Stage(), 1u);
  EXPECT_TRUE(boss.Godmode());
  EXPECT_EQ(boss.healthPoints[0].Value, 0);  // taken in place

  rig.head->Trigger(ShotWith());  // ignored until told otherwise
  EXPECT_EQ(boss.HpValue(), 2);
  EXPECT_FLOAT_EQ(rig.bar->GetFillAmount(), 0.4f);
  EXPECT_TRUE(rig.head->IsEnabled());

  ReceiveHits(boss, true);
  rig.head->Trigger(ShotWith(WeaponAbility::Freeze));
  EXPECT_FLOAT_EQ(rig.bar->GetFillAmount(), 0.2f);
  EXPECT_TRUE(rig.body->IsKinematic());  // no ragdoll per hit
  rig.torso->Trigger(ShotWith());
  EXPECT_EQ(journal, (Lines{"Done1", "HitPackEnd", "Done2", "HitPackEnd", "Dead", "diedAction"}));
  EXPECT_FLOAT_EQ(rig.bar->GetFillAmount(), 0.0f);
  EXPECT_FALSE(rig.barRoot->IsActiveSelf());
  EXPECT_FALSE(rig.body->IsKinematic());
  EXPECT_FALSE(boss.IsEnabled());
  EXPECT_FALSE(rig.torso->IsEnabled());
  EXPECT_FALSE(flames->GetSceneObject().IsActiveSelf());

  // Dead: nothing more happens, whatever it is told.
  ReceiveHits(boss, true);
  rig.head->Trigger(ShotWith());
  Seconds(1.0);
  EXPECT_EQ(journal.size(), 6u);
  EXPECT_FALSE(flames->GetSceneObject().IsActiveSelf());
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(BossEnemyTest, ReceiveHitsFalseMakesAVulnerableBossInvulnerable) {
  BossRig rig = PhasedBoss({2});
  ReceiveHits(*rig.enemy, true);
  rig.torso->Trigger(ShotWith());
  ReceiveHits(*rig.enemy, false);
  rig.torso->Trigger(ShotWith());
  EXPECT_EQ(rig.enemy->HpValue(), 1);
  EXPECT_FLOAT_EQ(rig.bar->GetFillAmount(), 0.5f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(BossEnemyTest, AnAcceptedHitCancelsAPendingShotButNotAPendingAim) {
  BossRig rig = PhasedBoss({1, 1});
  BossEnemy& boss = *rig.enemy;
  // An ignored hit cancels nothing.
  boss.ShootAfterSeconds(0.5f);
  rig.torso->Trigger(ShotWith());
  RunUntil([&] { return !playerHits.empty(); }, 2.0);
  ASSERT_EQ(playerHits.size(), 1u);

  ReceiveHits(boss, true);
  boss.ShootAfterSeconds(0.5f);
  boss.AimAfterSeconds(0.5f);
  rig.torso->Trigger(ShotWith());  // ends the first phase
  EXPECT_EQ(journal, (Lines{"Done1", "HitPackEnd"}));
  EXPECT_FALSE(boss.ShootAfterSecondsTween().IsPlaying());
  EXPECT_TRUE(boss.AimAfterSecondsTween().IsPlaying());
  Seconds(1.0);
  EXPECT_EQ(playerHits.size(), 1u);
  EXPECT_TRUE(rig.solver->IsEnabled());
  EXPECT_EQ(rig.solver->Target(), player.player->Target());
  EXPECT_EQ(rig.solver->Pole.Get(), nullptr);  // the boss leaves the pole alone
}

TEST_F(BossEnemyTest, DelayedShotsRunInRealTimeAndFireOncePerPendingCall) {
  BossRig rig = PhasedBoss({3});
  BossEnemy& boss = *rig.enemy;
  engine::Time::SetTimeScale(0.5f);
  const double start = RealTime();
  boss.ShootAfterSeconds(1.0f);
  Seconds(0.5);
  boss.ShootAfterSeconds(1.0f);
  RunUntil([&] { return !playerHits.empty(); });
  ASSERT_EQ(playerHits.size(), 1u);
  EXPECT_NEAR(playerHits[0] - start, 1.0, 5 * kFrame);
  Seconds(1.0);
  EXPECT_EQ(playerHits.size(), 1u);

  boss.ShootAfterSeconds(1.0f);
  RunUntil([&] { return playerHits.size() == 2; });
  ASSERT_EQ(playerHits.size(), 2u);
  EXPECT_NEAR(playerHits[1] - playerHits[0], 2.0, 5 * kFrame);
}

TEST_F(BossEnemyTest, TheArmFollowsAimAndNoAimAndADeadBossNeitherAimsNorShoots) {
  BossRig rig = PhasedBoss({1});
  BossEnemy& boss = *rig.enemy;
  engine::Transform& pole = Create("Pole").GetTransform();
  rig.solver->Pole = &pole;
  auto& registry = engine::TypeRegistry::Global();

  ASSERT_TRUE(registry.InvokeMethod(boss, "AimToPlayer", {}));
  EXPECT_TRUE(rig.solver->IsEnabled());
  EXPECT_EQ(rig.solver->Target(), player.player->Target());
  EXPECT_EQ(rig.solver->Pole.Get(), &pole);
  ASSERT_TRUE(registry.InvokeMethod(boss, "NoAim", {}));
  EXPECT_FALSE(rig.solver->IsEnabled());
  ASSERT_TRUE(registry.InvokeMethod(boss, "AimAfterSeconds", MethodArg(0.25f)));
  Seconds(0.3);
  EXPECT_TRUE(rig.solver->IsEnabled());

  // Dead and disabled: the delayed forms do nothing, and a dead boss neither aims nor shoots.
  ReceiveHits(boss, true);
  rig.torso->Trigger(ShotWith());
  ASSERT_FALSE(boss.IsEnabled());
  boss.NoAim();
  boss.AimAfterSeconds(0.1f);
  boss.ShootAfterSeconds(0.1f);
  Seconds(0.5);
  EXPECT_FALSE(rig.solver->IsEnabled());
  EXPECT_TRUE(playerHits.empty());
  ASSERT_TRUE(registry.InvokeMethod(boss, "AimToPlayer", {}));
  EXPECT_FALSE(rig.solver->IsEnabled());
  ASSERT_TRUE(registry.InvokeMethod(boss, "Shoot", {}));
  Seconds(1.0);
  EXPECT_TRUE(playerHits.empty());
}

}  // namespace
}  // namespace enemies_test
