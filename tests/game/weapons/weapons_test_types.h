#pragma once
// Small components for the weapons tests and their authored scene, registered once per process
// in the module "Tests.Weapons".

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/injection/base_injector_setup.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/shoot_target.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "game/weapons/weapon_hit.h"

namespace weapons_test {

inline constexpr const char* kModule = "Tests.Weapons";

/// A shoot target that records every hit it is given and, when `accept` is set, raises
/// OnTriggered with it.
class TestShootTarget : public engine::Behaviour, public IShootTarget {
 public:
  bool emitHitMarker = true;
  bool accept = true;
  /// The aim point; the target's own transform when unset.
  engine::Ref<engine::Transform> aim;

  std::vector<Weapon::WeaponHit> hits;

  bool EmitHitMarker() const override { return emitHitMarker; }
  bool Enabled() const override { return IsEnabled(); }
  void SetEnabled(bool enabled) override { Behaviour::SetEnabled(enabled); }
  engine::Transform* Target() const override;
  engine::Event<Weapon::WeaponHit>& OnTriggered() override { return triggered_; }
  void Trigger(Weapon::WeaponHit hit) override;

 private:
  engine::Event<Weapon::WeaponHit> triggered_;
};

/// Stands in for the player's weapon in the authored scene: fires a copy of its ammunition
/// template from its nozzle at once for every shot request of the tap handler.
class TestGun : public engine::Behaviour {
 public:
  engine::Ref<Weapon::Ammo::GenericAmmo> ammo;
  engine::Ref<engine::Transform> nozzle;

  int fired = 0;

  void Inject(TapToShootHandler* handler);

 private:
  Weapon::Ammo::GenericAmmo& Spawn();
  void OnShot(IShootTarget& target);
  void OnShotNowhere(engine::Vec3 direction, float distance);
};

/// Binds the scene's first camera controller and tap handler.
class TestWeaponsRoot : public kantrel::BaseInjectorSetup {
 protected:
  void BuildSetup() override;
};

void RegisterTestTypes();

}  // namespace weapons_test
