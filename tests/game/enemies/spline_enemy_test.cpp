// The spline enemy: carried along a spline whose triggers make it aim and shoot the player, its
// delayed aim and shot in real time, a hit that cancels both and leaves it dying, the death
// routine after a default and after an elemental hit, and Die.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"
#include "engine/render/particle_effect.h"
#include "engine/runtime/time.h"
#include "engine/spline/spline_follower.h"
#include "engine/tween/tweens.h"
#include "game/weapons/fire_damage_handler.h"
#include "tests/game/enemies/armed_enemy_rig.h"
#include "tests/support/expect_near.h"

namespace enemies_test {
namespace {

using Enemy::SplineEnemy;
using engine::MethodArg;
using engine::Vec3;
using Weapon::Ammo::WeaponAbility;
using Lines = std::vector<std::string>;
using SplineRig = ArmedEnemy<SplineEnemy>;

class SplineEnemyTest : public ArmedEnemyTest {
 protected:
  static bool Call(SplineEnemy& enemy, const std::string& method, const MethodArg& arg = {}) {
    return engine::TypeRegistry::Global().InvokeMethod(enemy, method, arg);
  }
  /// "Dead" and "OnDead" lines of one enemy, in the order they came.
  Lines& Journal(SplineRig& rig) {
    rig.enemy->Dead.Subscribe([this](SplineEnemy&) { journal.push_back("Dead"); });
    rig.enemy->OnDead.AddListener([this] { journal.push_back("OnDead"); });
    return journal;
  }
  Lines journal;
};

TEST_F(SplineEnemyTest, FollowingItsSplineItAimsAndShootsThePlayerWhereItsTriggersSay) {
  // Eight units across the player's view at 4 units a second; a quarter of the way along the
  // enemy aims, halfway it asks for a shot half a second later.
  engine::Spline& path = testing_support::StraightSpline(Eng(), {-4, 0, 10}, {4, 0, 10});
  SplineRig rig = Spline("Rider", {-4, 0, 10}, [&](SplineRig& r) {
    auto& follower = r.root->AddComponent<engine::SplineFollower>();
    follower.followSpeed = 4;
    follower.fireTriggers = true;
    follower.turnAlongTravel = false;
    follower.spline = &path;
    path.triggers.resize(2);
    path.triggers[0].percent = 0.25f;
    path.triggers[0].onCross.entries = {{r.enemy, "Aim", {}}};
    path.triggers[1].percent = 0.5f;
    path.triggers[1].onCross.entries = {{r.enemy, "ShootAfterSeconds", MethodArg(0.5f)}};
  });
  SplineEnemy& enemy = *rig.enemy;
  EXPECT_EQ(enemy.Player(), player.player);
  // The first frame: the arm aimed at the enemy itself and off, the indicator hidden.
  EXPECT_FALSE(rig.solver->IsEnabled());
  EXPECT_EQ(rig.solver->Target(), &enemy.GetTransform());
  EXPECT_FALSE(rig.indicator->IsActiveSelf());

  const double aimedAfter = RunUntil([&] { return rig.indicator->IsActiveSelf(); });
  EXPECT_NEAR(aimedAfter, 0.5, 2 * kFrame);
  EXPECT_NEAR(enemy.GetTransform().GetPosition().x, -2.0f, 0.1f);
  EXPECT_TRUE(rig.animator->IsTriggerSet("SeePlayer"));
  EXPECT_TRUE(rig.solver->IsEnabled());
  EXPECT_EQ(rig.solver->Target(), player.player->Target());
  EXPECT_EQ(rig.solver->Pole.Get(), player.player->Target());

  // The shot is asked for at 1 s, fired half a second later and lands two frame ends after.
  const double hitAfter = aimedAfter + RunUntil([&] { return !playerHits.empty(); });
  EXPECT_NEAR(hitAfter, 1.5, 5 * kFrame);
  EXPECT_FALSE(rig.solver->IsEnabled());  // the shot switched the arm off
  Seconds(2.0);
  EXPECT_EQ(playerHits.size(), 1u);
  testing_support::ExpectNear(enemy.GetTransform().GetPosition(), {4, 0, 10}, 1e-3f);

  // Animation events switch the arm by name.
  ASSERT_TRUE(Call(enemy, "Aiming", MethodArg(true)));
  EXPECT_TRUE(rig.solver->IsEnabled());
  ASSERT_TRUE(Call(enemy, "Aiming", MethodArg(false)));
  EXPECT_FALSE(rig.solver->IsEnabled());
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(SplineEnemyTest, DelayedAimsAndShotsRunInRealTimeAndIgnoreACallWhileOneIsPending) {
  SplineRig rig = Spline();
  SplineEnemy& enemy = *rig.enemy;
  engine::Time::SetTimeScale(0.5f);
  const double start = RealTime();

  enemy.ShootAfterSeconds(1.0f);
  enemy.AimAfterSeconds(0.4f);
  Seconds(0.5);                   // half a real second
  enemy.ShootAfterSeconds(1.0f);  // pending: ignored
  enemy.AimAfterSeconds(5.0f);    // the aim has come: a new one is taken
  EXPECT_TRUE(rig.indicator->IsActiveSelf());
  EXPECT_TRUE(enemy.AimAfterSecondsTween().IsPlaying());
  enemy.Aim();  // aiming now kills the pending aim
  EXPECT_FALSE(enemy.AimAfterSecondsTween().IsPlaying());

  RunUntil([&] { return !playerHits.empty(); });
  ASSERT_EQ(playerHits.size(), 1u);
  EXPECT_NEAR(playerHits[0] - start, 1.0, 5 * kFrame);
  Seconds(1.0);
  EXPECT_EQ(playerHits.size(), 1u);  // the second call made no shot

  enemy.ShootAfterSeconds(1.0f);  // after the first has fired: a new shot
  RunUntil([&] { return playerHits.size() == 2; });
  ASSERT_EQ(playerHits.size(), 2u);
  EXPECT_NEAR(playerHits[1] - playerHits[0], 2.0, 5 * kFrame);
}

TEST_F(SplineEnemyTest, AHitCancelsThePendingAimAndShotAndTheDyingEnemyNeitherAimsNorShoots) {
  SplineRig rig = Spline();
  SplineEnemy& enemy = *rig.enemy;
  enemy.Aim();
  enemy.AimAfterSeconds(0.5f);
  enemy.ShootAfterSeconds(0.5f);
  rig.animator->ResetTrigger("SeePlayer");

  rig.torso->Trigger(ShotWith());
  EXPECT_FALSE(enemy.IsAlive());
  EXPECT_FALSE(rig.indicator->IsActiveSelf());
  EXPECT_FALSE(rig.solver->IsEnabled());
  EXPECT_FALSE(enemy.AimAfterSecondsTween().IsPlaying());
  EXPECT_FALSE(enemy.ShootAfterSecondsTween().IsPlaying());

  // Aim does not test the enabled flag, only dying; the rest is blocked by both.
  enemy.Aim();
  enemy.Shoot();
  enemy.AimAfterSeconds(0.1f);
  enemy.ShootAfterSeconds(0.1f);
  Seconds(1.0);
  EXPECT_FALSE(rig.indicator->IsActiveSelf());
  EXPECT_FALSE(rig.animator->IsTriggerSet("SeePlayer"));
  EXPECT_FALSE(rig.solver->IsEnabled());
  EXPECT_TRUE(playerHits.empty());
}

TEST_F(SplineEnemyTest, ADefaultHitRunsTheDeathRoutineOnceAfterTheDefaultEffect) {
  SplineRig rig = Spline();
  Lines& lines = Journal(rig);
  const int tweensBefore = engine::tween::ActiveTweenCount();
  int tweensAtDead = -1;
  bool enabledAtOnDead = false;
  rig.enemy->Dead.Subscribe(
      [&](SplineEnemy&) { tweensAtDead = engine::tween::ActiveTweenCount() - tweensBefore; });
  rig.enemy->OnDead.AddListener([&] { enabledAtOnDead = rig.enemy->IsEnabled(); });

  rig.head->Trigger(ShotWith());
  EXPECT_EQ(lines, (Lines{"Dead", "OnDead"}));
  // The hit's default effect and its fall's freeze call, before the routine.
  EXPECT_EQ(tweensAtDead, 2);
  EXPECT_TRUE(enabledAtOnDead);
  // The routine ran the default effect once more, then disabled the enemy.
  EXPECT_EQ(engine::tween::ActiveTweenCount() - tweensBefore, 3);
  EXPECT_FALSE(rig.enemy->IsEnabled());
  EXPECT_FALSE(rig.body->IsKinematic());  // fallen as a ragdoll
  rig.torso->Trigger(ShotWith());         // the fallen body takes no second hit
  Seconds(1.6);
  EXPECT_EQ(lines, (Lines{"Dead", "OnDead"}));
  EXPECT_FLOAT_EQ(rig.Mono(), 1.0f);
}

TEST_F(SplineEnemyTest, AnElementalHitMakesItDyingAtOnceAndDeadWhenTheEffectEnds) {
  SplineRig rig = Spline("Sniper", {0, 0, 10}, [](SplineRig& r) {
    engine::SceneObject& flames =
        r.root->GetTransform().AdoptChild(engine::SceneObject::CreateDetached("Flames"));
    flames.SetActive(false);
    auto& fire = r.root->GetTransform()
                     .AdoptChild(engine::SceneObject::CreateDetached("Fire"))
                     .AddComponent<Weapon::AmmoEffects::FireDamageHandler>();
    fire.fireFx = &flames.AddComponent<engine::ParticleEffect>();
    r.enemy->hitEffectMap = {{WeaponAbility::Burn, &fire}};
  });
  Lines& lines = Journal(rig);
  rig.enemy->Aim();
  const double start = RealTime();

  rig.torso->Trigger(ShotWith(WeaponAbility::Burn));
  EXPECT_FALSE(rig.enemy->IsAlive());
  EXPECT_FALSE(rig.indicator->IsActiveSelf());
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(rig.enemy->IsEnabled());
  EXPECT_TRUE(rig.body->IsKinematic());  // the effect drops it in its own time

  RunUntil([&] { return !lines.empty(); });
  EXPECT_NEAR(RealTime() - start, 2.0, 2 * kFrame);
  EXPECT_EQ(lines, (Lines{"Dead", "OnDead"}));
  EXPECT_FALSE(rig.enemy->IsEnabled());
  EXPECT_FALSE(rig.body->IsKinematic());
  Seconds(1.0);
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(SplineEnemyTest, DieRunsTheRoutineOnceThenRagdollsAndTheDeadEnemyNeitherAimsNorShoots) {
  SplineRig rig = Spline();
  Lines& lines = Journal(rig);
  bool kinematicAtDead = false;
  rig.enemy->Dead.Subscribe([&](SplineEnemy&) { kinematicAtDead = rig.body->IsKinematic(); });
  const int tweensBefore = engine::tween::ActiveTweenCount();

  ASSERT_TRUE(Call(*rig.enemy, "Die"));
  EXPECT_EQ(lines, (Lines{"Dead", "OnDead"}));
  EXPECT_TRUE(kinematicAtDead);  // the ragdoll comes after the routine
  EXPECT_FALSE(rig.body->IsKinematic());
  // The routine's tween and the fall's freeze call.
  EXPECT_EQ(engine::tween::ActiveTweenCount() - tweensBefore, 2);
  EXPECT_FALSE(rig.enemy->IsEnabled());
  EXPECT_TRUE(rig.enemy->IsDead());
  Frames(3);
  EXPECT_EQ(rig.body->GetVelocity().z, 0.0f);  // no push

  // Dead is dead: a second Die raises nothing, and neither Aim nor Shoot acts on the body.
  ASSERT_TRUE(Call(*rig.enemy, "Die"));
  EXPECT_EQ(lines, (Lines{"Dead", "OnDead"}));
  rig.enemy->Aim();
  EXPECT_FALSE(rig.indicator->IsActiveSelf());
  EXPECT_FALSE(rig.animator->IsTriggerSet("SeePlayer"));
  rig.enemy->Shoot();
  Seconds(0.5);
  EXPECT_TRUE(playerHits.empty());
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace enemies_test
