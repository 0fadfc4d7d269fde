#pragma once
// GenericAmmo: one spawned piece of ammunition. The weapon spawns a copy of an ammunition
// template at its nozzle and calls one of the Shot operations; the piece prepares the hit record,
// moves a point from the start to the end with a tween (scaled time, `flySpeed` units per second,
// or no time at all with `instantHit`), and when the tween completes it triggers its target with
// the record and destroys itself. It shows a muzzle flash at the start and, when its target
// accepts a hit and asks for a hit marker, a splash at the hit point; both are removed after 5
// seconds of real time, even when the piece is long gone.
//
// A plain GenericAmmo does not move its own object: it only times the hit. Subclasses change how
// the flight looks (PlasmaAmmo moves along the path, the lasers draw a beam).

#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_effect.h"
#include "engine/tween/tween.h"
#include "game/weapons/shoot_target.h"
#include "game/weapons/weapon_hit.h"

namespace Weapon::Ammo {

class GenericAmmo : public engine::Behaviour {
 public:
  /// Seconds of real time after which a spawned muzzle flash or hit splash is destroyed.
  static constexpr float kEffectLifetime = 5.0f;

  /// Raised when the target this piece was aimed at reports an accepted hit.
  engine::Event<> TargetHit;

  /// Authored, optional: muzzle flash spawned at the start of the flight.
  engine::Ref<engine::ParticleEffect> nozzleFlash;
  /// Authored, optional: splash spawned at the point of the target's first accepted hit.
  engine::Ref<engine::ParticleEffect> enemyHitSplash;
  /// Authored: push strength written into the hit record.
  float impulse = 1;
  /// Authored: the flight takes no time (it completes at the next tween update).
  bool instantHit = false;
  /// Authored: flight speed in units per second of scaled time.
  float flySpeed = 1;

  GenericAmmo();
  ~GenericAmmo() override;

  /// Aimed shot: keeps `target`, listens to its accepted hits, and flies from `from` to where
  /// the target's aim point is now (the piece does not follow a moving target).
  void Shot(const engine::Vec3& from, IShootTarget& target);
  /// Shot into nowhere: flies `distance` units along `direction` from `origin`; no target.
  void Shot(const engine::Vec3& origin, const engine::Vec3& direction, float distance);

  /// The target of an aimed shot; empty for a shot into nowhere.
  engine::Ref<IShootTarget> target() const { return target_; }
  void SetTarget(engine::Ref<IShootTarget> value) { target_ = std::move(value); }

  /// The spawned muzzle flash and hit splash (empty when none or already removed).
  engine::SceneObject* NozzleFlashInstance() const { return nozzleFlashInstance_->Get(); }
  engine::SceneObject* EnemyHitSplashInstance() const { return enemyHitSplashInstance_->Get(); }

  void OnDestroy() override;

 protected:
  /// Starts the flight: fills `hit`, shows the muzzle flash and starts the flight tween.
  virtual void Fly(const engine::Vec3& from, const engine::Vec3& dest);
  /// Called at every step of the flight with the moving point, the flight direction and how far
  /// the point is from the start. Does nothing here.
  virtual void SetWorldPosition(const engine::Vec3& position, const engine::Vec3& direction,
                                float distance);
  /// Called when the flight ends, before the target is triggered. Does nothing here.
  virtual void OnFlyEnd();

  /// The hit record prepared when the flight starts; subclasses may overwrite it in Fly.
  WeaponHit hit;

 private:
  void FlightEnd();
  /// The hit listener: reacts to any hit the target accepts (also another piece's).
  void OnTargetTriggered(WeaponHit raised);

  engine::Ref<IShootTarget> target_;
  engine::tween::Tween flyTween_;
  engine::Vec3 point_{0.0f};
  // Shared with the delayed removals, which destroy whatever the slot holds when they fire, also
  // after the piece itself is gone.
  std::shared_ptr<engine::Ref<engine::SceneObject>> nozzleFlashInstance_;
  std::shared_ptr<engine::Ref<engine::SceneObject>> enemyHitSplashInstance_;
};

}  // namespace Weapon::Ammo
