/*
 * Draws a beam that hits at once; Fly overwrites the hit fields only after the base call, which
 * would reset them.
 */
#include "game/weapons/acid_laser_ammo.h"

namespace Weapon::Ammo {

void AcidLaserAmmo::Awake() {
  instantHit = true;
}

void AcidLaserAmmo::Fly(const engine::Vec3& from, const engine::Vec3& dest) {
  GenericLaserAmmo::Fly(from, dest);
  hit.impulse = 0;
  hit.handler = WeaponAbility::Default;
  SetBeamLine(from, dest);
}

void AcidLaserAmmo::OnFlyEnd() {
  FadeOutBeam(lifetime);
}

}  // namespace Weapon::Ammo
