#pragma once
// GenericWeapon: a magazine and an ammunition template. A fire request that passes the magazine
// test (and, when aimed, the target's Enabled test) waits until two frame ends have passed, then
// spends a bullet, spawns a copy of the ammunition template at the nozzle's position and rotation
// (as the nozzle is then) and launches it. A tap processed after the update of frame N therefore
// fires at the end of frame N+1. Several requests may be pending at once; each comes due on its
// own.
//
// Bullets are counted only while someone listens to AmmoChanged: a weapon that nobody watches
// never runs dry (in the game only the player's weapon is watched, by the ammunition indicator).
// The count never goes below 0: a request that comes due on an empty magazine (two requests
// made on the last bullet) is dropped without a shot, so AmmoChanged never reports a negative
// count. An aimed request whose target has been destroyed meanwhile is dropped the same way.
//
// The magazine is full after wake-up, after each ResetAmmo and each time the injected tap
// handler switches shooting on. Every weapon injects itself at wake-up (its own component only,
// under its run-time type), so weapons spawned with a level copy receive the tap handler too.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/runtime/routine.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/shoot_target.h"

class TapToShootHandler;

namespace Weapon {

class GenericWeapon : public engine::Behaviour {
 public:
  /// Raised with the new bullet count when a bullet is spent and when the magazine is refilled.
  engine::Event<int> AmmoChanged;

  /// Authored: the ammunition template (a multi-skin weapon replaces it at run time).
  engine::Ref<Ammo::GenericAmmo> ammo;
  /// Authored: magazine size.
  int magSize = 8;
  /// Authored: the muzzle; spawned bullets take its position and rotation.
  engine::Ref<engine::Transform> nozzle;

  /// True while bullets are left.
  bool HasAmmo() const { return ammoCount_ > 0; }
  /// Bullets left.
  int Ammo() const { return ammoCount_; }

  /// Keeps the tap handler and refills the magazine on each of its StateChanged(true). Injecting
  /// again moves the subscription rather than adding a second one.
  void Inject(TapToShootHandler* tapToShootHandler);
  /// Fills the magazine and raises AmmoChanged(magSize).
  void ResetAmmo();

  /// Aimed request: starts a shot at `target` when it is Enabled and bullets are left; does
  /// nothing otherwise. The target is not tested again when the shot comes due.
  virtual void Fire(IShootTarget& target);
  /// Request into nowhere: when bullets are left, starts a shot from the nozzle along
  /// `direction` for `distance` units.
  virtual void Fire(const engine::Vec3& direction, float distance);

 protected:
  /// Fills the magazine and injects this weapon (derived weapons call it first).
  void Awake() override;

 private:
  engine::Routine LateShot(engine::Ref<IShootTarget> target);
  engine::Routine LateShot(engine::Vec3 direction, float distance);
  /// Spends a bullet when someone watches the count; false when the magazine is empty.
  bool SpendBullet();
  /// A copy of the ammunition template at the nozzle's position and rotation.
  Ammo::GenericAmmo& SpawnAmmo();
  void OnShootingStateChanged(bool active);

  int ammoCount_ = 0;
  engine::Ref<TapToShootHandler> tapToShootHandler_;
};

}  // namespace Weapon
