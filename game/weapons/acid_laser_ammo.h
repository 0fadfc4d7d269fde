#pragma once
// AcidLaserAmmo: a laser like BeamLaserAmmo whose hit carries no push and no elemental ability.

#include "game/weapons/generic_laser_ammo.h"

namespace Weapon::Ammo {

class AcidLaserAmmo : public GenericLaserAmmo {
 public:
  /// Authored: seconds the beam stays fully visible, and then seconds its fade takes.
  float lifetime = 0.5f;

  /// Forces `instantHit`.
  void Awake() override;

 protected:
  void Fly(const engine::Vec3& from, const engine::Vec3& dest) override;
  /// Starts the delayed fade of the beam instead of removing it at once.
  void OnFlyEnd() override;
};

}  // namespace Weapon::Ammo
