/*
 * Runs one shot from launch to impact. Both Shot forms lead to Fly, which fills the hit record and
 * starts a tween; its completion calls FlightEnd, which triggers the target and destroys the
 * piece. The target answers through OnTriggered, where the splash is shown and TargetHit is
 * raised. Effects live in shared slots so that their removal does not depend on the piece.
 */
#include "game/weapons/generic_ammo.h"

#include "engine/assets/instantiate.h"
#include "engine/runtime/engine.h"
#include "engine/tween/tweens.h"

namespace Weapon::Ammo {

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vec3;

using EffectSlot = std::shared_ptr<Ref<SceneObject>>;

void DestroyHeld(const EffectSlot& slot) {
  if (SceneObject* held = slot->Get()) engine::Destroy(held);
}

// Spawns a copy of `effect` at `position` (scene root), keeps it in `slot`, plays it with its
// child effects, and removes whatever `slot` then holds after the effect lifetime in real time.
void SpawnEffect(const engine::ParticleEffect& effect, const Vec3& position,
                 const engine::Quat& rotation, const EffectSlot& slot) {
  engine::ParticleEffect& copy = engine::Instantiate(effect, position, rotation);
  *slot = Ref<SceneObject>(&copy.GetSceneObject());
  copy.Play(true);
  engine::tween::DelayedCall(
      GenericAmmo::kEffectLifetime, [slot] { DestroyHeld(slot); }, engine::tween::TimeMode::Real);
}

}  // namespace

GenericAmmo::GenericAmmo()
    : nozzleFlashInstance_(std::make_shared<Ref<SceneObject>>()),
      enemyHitSplashInstance_(std::make_shared<Ref<SceneObject>>()) {}

GenericAmmo::~GenericAmmo() = default;

void GenericAmmo::Shot(const Vec3& from, IShootTarget& shootTarget) {
  target_ = Ref<IShootTarget>(&shootTarget);
  // Subscribes before flying so that the listener is in place when the hit lands.
  shootTarget.OnTriggered().Subscribe(this, &GenericAmmo::OnTargetTriggered);
  Fly(from, shootTarget.Target()->GetPosition());
}

void GenericAmmo::Shot(const Vec3& origin, const Vec3& direction, float distance) {
  Fly(origin, origin + direction * distance);
}

void GenericAmmo::Fly(const Vec3& from, const Vec3& dest) {
  // A flight still running is stopped first, so two tweens never move `point_` together.
  if (flyTween_.IsSet()) flyTween_.Kill(false);
  // Must be set before the tween is created, because its getter supplies the starting value from
  // here.
  point_ = from;
  // A path of 10 units at speed 4 takes 2.5 seconds; with `instantHit` the division is not
  // evaluated.
  const float duration = instantHit ? 0.0f : glm::distance(from, dest) / flySpeed;
  // The safe form covers a start and end that coincide, where a plain normalise would divide by
  // zero.
  const Vec3 direction = engine::math::SafeNormalize(dest - from);

  // The record is not read until FlightEnd, so a subclass can still change it after calling this
  // base version.
  hit.dst = dest;
  hit.pos = from;
  hit.dir = direction;
  hit.impulse = impulse;
  hit.handler = WeaponAbility::Default;

  DestroyHeld(nozzleFlashInstance_);
  if (const engine::ParticleEffect* flash = nozzleFlash.Get())
    SpawnEffect(*flash, from, engine::math::LookRotation(direction), nozzleFlashInstance_);

  flyTween_ = engine::tween::To<Vec3>([this] { return point_; },
                                      [this, from, direction](const Vec3& p) {
                                        point_ = p;
                                        SetWorldPosition(p, direction, glm::distance(p, from));
                                      },
                                      dest, duration)
                  .SetLink(*this)
                  .OnComplete([this] { FlightEnd(); });
}

void GenericAmmo::SetWorldPosition(const Vec3&, const Vec3&, float) {}

void GenericAmmo::OnFlyEnd() {}

// Destroying the object comes last because OnFlyEnd and Trigger still use the piece and its
// record. A target that has vanished is skipped, but the piece is removed all the same.
void GenericAmmo::FlightEnd() {
  OnFlyEnd();
  if (IShootTarget* t = target_.Get()) t->Trigger(hit);
  engine::Destroy(&GetSceneObject());
}

void GenericAmmo::OnTargetTriggered(WeaponHit raised) {
  IShootTarget* t = target_.Get();
  // Unsubscribing on the first accepted hit keeps later hits on the same target from adding
  // another splash or raising TargetHit again.
  if (t != nullptr) t->OnTriggered().Unsubscribe(this, &GenericAmmo::OnTargetTriggered);
  DestroyHeld(enemyHitSplashInstance_);
  if (const engine::ParticleEffect* splash = enemyHitSplash.Get();
      splash != nullptr && t != nullptr && t->EmitHitMarker()) {
    // The direction is negated so that the splash faces back along the shot: a hit flying along
    // (0, 0, 1) sprays towards (0, 0, -1).
    SpawnEffect(*splash, raised.dst, engine::math::LookRotation(-raised.dir),
                enemyHitSplashInstance_);
  }
  TargetHit.Raise();
}

// Detaches a piece that goes away before its target accepted a hit, so the target does not keep a
// listener to it.
void GenericAmmo::OnDestroy() {
  if (IShootTarget* t = target_.Get())
    t->OnTriggered().Unsubscribe(this, &GenericAmmo::OnTargetTriggered);
}

}  // namespace Weapon::Ammo
