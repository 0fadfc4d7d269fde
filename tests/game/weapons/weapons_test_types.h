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
#include "tests/support/shoot_target_double.h"

namespace weapons_test {

inline constexpr const char* kModule = "Tests.Weapons";

using TestShootTarget = testing_support::ShootTargetDouble;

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
