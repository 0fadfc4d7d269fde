/*
 * Runs an enemy whose aiming, shooting and death are started from outside by events. Aim and Shoot
 * act at once, and their delayed forms hold one pending tween each, which the direct call or
 * StopShooting clears. Every death passes through one routine that MarkDead lets run a single
 * time.
 */
#include "game/enemies/spline_enemy.h"

#include <string>

#include "engine/core/hierarchy_path.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/weapons/default_damage_handler.h"

namespace Enemy {

namespace {

void KillIfPlaying(engine::tween::Tween& tween) {
  if (!tween.IsPlaying()) return;
  tween.Kill();
  tween.Reset();
}

}  // namespace

void SplineEnemy::Inject(PlayerCharacter* player) {
  player_ = player;
}

void SplineEnemy::Awake() {
  BaseEnemy::Awake();
  if (!weapon)
    engine::Log::Error(
        "Enemy '" + engine::HierarchyPath(GetSceneObject()) + "' has no weapon: it cannot shoot",
        this);
}

void SplineEnemy::Start() {
  BaseEnemy::Start();
  // Until this first frame ik_ is empty, so Aim and Aiming leave the arm alone.
  ik_ = SetUpArmSolver(ikSolver.Get());
  if (engine::SceneObject* indicator = sightIndicator.Get()) indicator->SetActive(false);
}

// Without a player or a level signal the level counts as still running.
bool SplineEnemy::LevelOver() const {
  const PlayerCharacter* player = player_.Get();
  const LevelCompletionHandler* level =
      player != nullptr ? player->LevelFailSignal().get() : nullptr;
  return level != nullptr && level->IsFinished();
}

void SplineEnemy::Aim() {
  if (!IsAlive()) return;
  if (engine::SceneObject* indicator = sightIndicator.Get()) indicator->SetActive(true);
  StateTrigger("SeePlayer");
  FastIKFabric* solver = ik_.Get();
  PlayerCharacter* player = player_.Get();
  if (solver != nullptr && player != nullptr) {
    solver->SetTarget(player->Target());
    solver->Pole = player->Target();
    solver->SetEnabled(true);
  }
  KillIfPlaying(aimAfterSecondsTween_);
}

void SplineEnemy::AimAfterSeconds(float td) {
  if (!IsEnabled() || !IsAlive()) return;
  // The first request wins: a call with 2 seconds, followed one second later by a call with 0.5,
  // still aims at 2 seconds, not at 1.5.
  if (aimAfterSecondsTween_.IsPlaying()) return;
  const engine::Ref<SplineEnemy> self(this);
  aimAfterSecondsTween_ = engine::tween::DelayedCall(
      td,
      [self] {
        if (SplineEnemy* enemy = self.Get()) enemy->Aim();
      },
      engine::tween::TimeMode::Real);
  aimAfterSecondsTween_.SetLink(*this);
}

void SplineEnemy::Aiming(bool aiming) {
  if (FastIKFabric* solver = ik_.Get()) solver->SetEnabled(aiming);
}

void SplineEnemy::Shoot() {
  if (!IsEnabled() || !IsAlive()) return;
  // Once the level is won or lost nobody shoots; a shot already pending is dropped.
  if (LevelOver()) {
    // This also hides the indicator and drops a pending aim, not just the shot.
    StopShooting();
    return;
  }
  Weapon::GenericWeapon* gun = weapon.Get();
  PlayerCharacter* player = player_.Get();
  // Without a weapon (reported at wake-up) or a player there is nothing to fire at.
  if (gun != nullptr && player != nullptr) gun->Fire(*player);
  // The arm is released and the pending shot cleared even when nothing was fired.
  if (FastIKFabric* solver = ik_.Get()) solver->SetEnabled(false);
  KillIfPlaying(shootAfterSecondsTween_);
}

void SplineEnemy::ShootAfterSeconds(float td) {
  if (!IsEnabled() || !IsAlive()) return;
  if (shootAfterSecondsTween_.IsPlaying()) return;
  const engine::Ref<SplineEnemy> self(this);
  shootAfterSecondsTween_ = engine::tween::DelayedCall(
      td,
      [self] {
        if (SplineEnemy* enemy = self.Get()) enemy->Shoot();
      },
      engine::tween::TimeMode::Real);
  shootAfterSecondsTween_.SetLink(*this);
}

void SplineEnemy::StopShooting() {
  if (FastIKFabric* solver = ik_.Get()) solver->SetEnabled(false);
  if (engine::SceneObject* indicator = sightIndicator.Get()) indicator->SetActive(false);
  KillIfPlaying(aimAfterSecondsTween_);
  KillIfPlaying(shootAfterSecondsTween_);
}

void SplineEnemy::DeathRoutine() {
  if (!MarkDead()) return;
  // GroupDeathTracker unsubscribes from Dead inside this raise, so the event has to allow removal
  // while it is calling its listeners.
  Dead.Raise(*this);
  OnDead.Invoke();
  // On a default hit the effect has already run once; it simply runs again.
  Weapon::AmmoEffects::DefaultDamageHandler::Handle(*this, {});
  // From here on the enabled checks also stop Shoot and both delayed forms.
  SetEnabled(false);
}

void SplineEnemy::Die() {
  // A repeated call must stop here, because Ragdoll would cancel the pending freeze and start its
  // delay again.
  if (IsDead()) return;
  BodyComplete();
  Ragdoll(true);
}

}  // namespace Enemy
