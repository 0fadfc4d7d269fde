/*
 * Places the bolt's transform at the given point; direction and distance are ignored.
 */
#include "game/weapons/plasma_ammo.h"

namespace Weapon::Ammo {

void PlasmaAmmo::SetWorldPosition(const engine::Vec3& position, const engine::Vec3&, float) {
  GetTransform().SetPosition(position);
}

}  // namespace Weapon::Ammo
