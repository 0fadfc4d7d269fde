/*
 * Chooses the muzzle for an aimed request, then leaves the magazine and target tests to
 * GenericWeapon::Fire.
 */
#include "game/weapons/drone_weapon.h"

namespace Weapon {

void DroneWeapon::Fire(IShootTarget& target) {
  if (!nozzles.empty()) {
    const auto count = static_cast<unsigned>(nozzles.size());
    nozzle = nozzles[static_cast<unsigned>(nozzleIdx_) % count];
  }
  ++nozzleIdx_;
  GenericWeapon::Fire(target);
}

}  // namespace Weapon
