/*
 * Runs the enemy from search to death around a few shared fields. Sight polling, Steady and
 * SetTargetPlayer all lead into SeePlayer, which clears `searching_` and so hands over from
 * polling to turning. Only the polling path schedules `shootTween_`, the pending first shot;
 * ShootToTarget and StopShooting cancel it. Both completion hooks end in DeathComplete, where
 * MarkDead lets one call through.
 */
#include "game/enemies/generic_enemy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/hierarchy_path.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/runtime/time.h"
#include "engine/tween/tweens.h"

namespace Enemy {

using engine::Vec3;

void GenericEnemy::Inject(PlayerCharacter* player) {
  // May be null or come late: the polling skips its tests without a character but keeps running.
  player_ = player;
}

void GenericEnemy::Awake() {
  BaseEnemy::Awake();
  if (!weapon)
    engine::Log::Error(
        "Enemy '" + engine::HierarchyPath(GetSceneObject()) + "' has no weapon: it cannot shoot",
        this);
}

void GenericEnemy::Start() {
  BaseEnemy::Start();
  ik_ = SetUpArmSolver(ikSolver.Get());
  if (engine::SceneObject* indicator = sightIndicator.Get()) indicator->SetActive(false);
  // Set before the routine starts, because its loop condition reads the flag before the first
  // test.
  searching_ = true;
  engine::StartRoutine(*this, SightRoutine());
}

// ---- looking for the character ----------------------------------------------------------------

engine::Routine GenericEnemy::SightRoutine() {
  while (IsEnabled() && searching_ && IsAlive()) {
    const PlayerCharacter* target = player_.Get();
    if (target != nullptr && InSightCone(*target) && SightRayReaches(*target)) {
      SeePlayer(false);
      co_return;
    }
    co_await engine::Seconds(kSightInterval);
  }
}

bool GenericEnemy::InSightCone(const PlayerCharacter& target) const {
  const engine::Transform& self = GetTransform();
  Vec3 to = target.GetTransform().GetPosition();
  Vec3 from = self.GetPosition();
  to.y = 0.0f;
  from.y = 0.0f;
  const Vec3 direction = engine::math::SafeNormalize(to - from);
  // Compares cosines, so a larger dot product means a smaller angle. At 35 degrees the limit is
  // about 0.819: with a level forward, a character 3 ahead and 2 aside gives 0.832 and is seen,
  // while 2.2 aside gives 0.806 and is not.
  return glm::dot(direction, self.Forward()) > std::cos(glm::radians(sightAngle));
}

bool GenericEnemy::SightRayReaches(const PlayerCharacter& target) const {
  // The character's aim point stands in for a sight point that was not authored.
  const engine::Transform* point = target.EnemySightPoint();
  if (point == nullptr) point = target.Target();
  const Vec3 origin = GetTransform().GetPosition();
  const Vec3 toPoint = point->GetPosition() - origin;
  // A zero vector gives the ray no direction.
  if (glm::dot(toPoint, toPoint) == 0.0f) return false;
  const std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(origin, toPoint);
  if (!hit || hit->collider == nullptr) return false;
  return hit->collider->GetSceneObject().GetComponentInParent<PlayerCharacter>() == &target;
}

// ---- seeing -----------------------------------------------------------------------------------

void GenericEnemy::SeePlayer(bool safety) {
  // Only the living look: no indicator over a corpse, no arm aimed by one.
  if (!IsAlive()) return;
  if (engine::SceneObject* indicator = sightIndicator.Get()) indicator->SetActive(true);
  StateTrigger(kSeePlayerTrigger);
  searching_ = false;
  PlayerCharacter* target = player_.Get();
  if (FastIKFabric* solver = ik_.Get()) {
    if (target != nullptr) {
      // Target and pole are set before the solver is switched on, so it does not start on its old
      // aim.
      solver->SetTarget(target->Target());
      solver->Pole = target->Target();
    }
    solver->SetEnabled(true);
  }
  SeeVictim.Raise(*this, target);
  if (safety) return;

  // Real time: the first shot must not come later when something has slowed the game down.
  const engine::Ref<GenericEnemy> self(this);
  // Used for both kill and completion so that no finished handle lingers. It holds a Ref, since
  // the callback may run after the enemy is gone.
  auto clear = [self] {
    if (GenericEnemy* enemy = self.Get()) enemy->shootTween_.Reset();
  };
  shootTween_ = engine::tween::DelayedCall(
                    sightDelay,
                    [self] {
                      if (GenericEnemy* enemy = self.Get()) enemy->FireOwnShot();
                    },
                    engine::tween::TimeMode::Real)
                    .SetLink(*this)
                    .OnKill(clear)
                    .OnComplete(clear);
}

void GenericEnemy::FireOwnShot() {
  if (!IsAlive() || LevelOver()) return;
  // Raised before the weapon check, so the group starts its chain even when this enemy cannot
  // fire.
  AutoShot.Raise(*this);
  if (!WeaponReady()) return;
  if (PlayerCharacter* target = player_.Get()) weapon->Fire(*target);
}

void GenericEnemy::Steady() {
  SeePlayer(true);
}

void GenericEnemy::SetTargetPlayer(PlayerCharacter* target) {
  // A pending shot means the enemy has already seen its character, and an alert must not replace
  // that target.
  if (!IsAlive() || shootTween_.IsPlaying()) return;
  player_ = target;
  SeePlayer(true);
}

// ---- shooting ---------------------------------------------------------------------------------

bool GenericEnemy::WeaponReady() const {
  const Weapon::GenericWeapon* gun = weapon.Get();
  if (gun != nullptr && gun->IsEnabled() && gun->HasAmmo()) return true;
  engine::Log::Warning(GetSceneObject().GetName() + kNoWeaponWarning, this);
  return false;
}

bool GenericEnemy::LevelOver() const {
  const PlayerCharacter* target = player_.Get();
  const LevelCompletionHandler* level =
      target != nullptr ? target->LevelFailSignal().get() : nullptr;
  // Without a character or a completion handler the level counts as still running.
  return level != nullptr && level->IsFinished();
}

void GenericEnemy::ShootToTarget() {
  if (!IsEnabled() || !IsAlive()) return;
  // Once the level is won or lost nobody shoots; a shot already pending is dropped.
  if (LevelOver()) {
    StopShooting();
    return;
  }
  if (!WeaponReady()) return;
  // Cancelled only after the weapon check: a refused request leaves the first shot pending, and a
  // granted one does not fire twice.
  if (shootTween_.IsSet()) shootTween_.Kill(false);
  if (PlayerCharacter* target = player_.Get()) weapon->Fire(*target);
  shootTween_.Reset();
}

void GenericEnemy::Aiming(bool aiming) {
  if (FastIKFabric* solver = ik_.Get()) solver->SetEnabled(aiming);
}

// ---- turning ----------------------------------------------------------------------------------

void GenericEnemy::LateUpdate() {
  if (searching_ || !autoLookAt || !IsAlive()) return;
  const PlayerCharacter* target = player_.Get();
  if (target == nullptr) return;
  engine::Transform& self = GetTransform();
  const Vec3 position = self.GetPosition();
  const Vec3 aim = target->Target()->GetPosition();
  const Vec3 look = engine::math::SafeNormalize(Vec3(aim.x, position.y, aim.z) - position);
  // Standing right under or over the aim point gives no direction to turn to.
  if (look == Vec3(0.0f)) return;
  // Eases in by a share of what remains: at 60 frames per second a 90 degree gap closes by about
  // 0.75 degrees in the first frame. The clamp stops a frame longer than 2 seconds from
  // overshooting.
  const float fraction = std::clamp(engine::Time::DeltaTime() * kTurnRate, 0.0f, 1.0f);
  self.SetRotation(
      glm::normalize(glm::slerp(self.GetRotation(), engine::math::LookRotation(look), fraction)));
}

// ---- death ------------------------------------------------------------------------------------

void GenericEnemy::StopShooting() {
  if (shootTween_.IsSet()) shootTween_.Kill(false);
  shootTween_.Reset();
  searching_ = false;
}

void GenericEnemy::DeathComplete() {
  // Must stay first, since a second completion would otherwise raise Dead again. Listeners of Dead
  // and `diedAction` run before the ragdoll and the disabling below.
  if (!MarkDead()) return;
  if (FastIKFabric* solver = ik_.Get()) solver->SetEnabled(false);
  if (engine::SceneObject* indicator = sightIndicator.Get()) indicator->SetActive(false);
  Dead.Raise(*this);
  diedAction.Invoke();
  Ragdoll(true);
  SetEnabled(false);
}

}  // namespace Enemy
