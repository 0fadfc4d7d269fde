#pragma once
// WeaponHit: the record of one hit, copied by value from the ammunition to the target and on to
// whoever listens to the target.

#include "engine/core/math.h"
#include "game/weapons/weapon_ability.h"

namespace Weapon {

struct WeaponHit {
  engine::Vec3 dst{0.0f};  ///< where the shot ends (the hit point)
  engine::Vec3 pos{0.0f};  ///< where it started (the nozzle)
  engine::Vec3 dir{0.0f};  ///< unit direction from pos to dst
  float impulse = 0;       ///< push along dir
  Ammo::WeaponAbility handler = Ammo::WeaponAbility::Default;

  WeaponHit() = default;
  /// A hit without push or ability.
  WeaponHit(const engine::Vec3& position, const engine::Vec3& direction,
            const engine::Vec3& destination)
      : dst(destination), pos(position), dir(direction) {}
};

}  // namespace Weapon
