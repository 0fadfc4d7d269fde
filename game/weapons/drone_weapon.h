#pragma once
// DroneWeapon: a weapon with several muzzles used in turn. Every aimed request, refused or not,
// moves the nozzle to the next muzzle of `nozzles` (0, 1, 2, 0, ...) before the usual test;
// requests into nowhere fire from whatever muzzle the last aimed request chose. As for every
// weapon, a shot leaves from `nozzle` as it is when the shot comes due, two frame ends after its
// request: requests closer together than that all leave from the latest muzzle.

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/weapons/generic_weapon.h"

namespace Weapon {

class DroneWeapon : public GenericWeapon {
 public:
  /// Authored: the muzzles, used in turn. With none, the authored `nozzle` stays in use.
  std::vector<engine::Ref<engine::Transform>> nozzles;

  /// Number of aimed requests so far.
  int NozzleIdx() const { return nozzleIdx_; }

  using GenericWeapon::Fire;
  void Fire(IShootTarget& target) override;

 private:
  int nozzleIdx_ = 0;
};

}  // namespace Weapon
