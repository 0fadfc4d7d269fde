#pragma once
// BeamLaserAmmo: a laser that hits at once, gives the hit its push and its elemental ability,
// and leaves its beam fully visible for `lifetime` seconds of real time before fading it out
// over another `lifetime` seconds. The beam outlives the piece.

#include "game/weapons/generic_laser_ammo.h"
#include "game/weapons/weapon_ability.h"

namespace Weapon::Ammo {

class BeamLaserAmmo : public GenericLaserAmmo {
 public:
  /// Authored: seconds the beam stays fully visible, and then seconds its fade takes.
  float lifetime = 0.5f;
  /// Authored: push written into the hit record.
  float hitImpulse = 8;
  /// Authored: elemental ability written into the hit record (the name is spelled so).
  WeaponAbility abilty = WeaponAbility::Default;

  /// Forces `instantHit`.
  void Awake() override;

 protected:
  void Fly(const engine::Vec3& from, const engine::Vec3& dest) override;
  /// Starts the delayed fade of the beam instead of removing it at once.
  void OnFlyEnd() override;
};

}  // namespace Weapon::Ammo
