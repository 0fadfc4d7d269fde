/*
 * Fires a beam whose authored push and ability replace the defaults that the base Fly has just
 * written into the hit.
 */
#include "game/weapons/beam_laser_ammo.h"

namespace Weapon::Ammo {

void BeamLaserAmmo::Awake() {
  instantHit = true;
}

void BeamLaserAmmo::Fly(const engine::Vec3& from, const engine::Vec3& dest) {
  GenericLaserAmmo::Fly(from, dest);
  hit.impulse = hitImpulse;
  hit.handler = abilty;
  SetBeamLine(from, dest);
}

void BeamLaserAmmo::OnFlyEnd() {
  FadeOutBeam(lifetime);
}

}  // namespace Weapon::Ammo
