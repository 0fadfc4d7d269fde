#pragma once
// PlasmaAmmo: a bolt that is seen travelling: its own object follows the flight's moving point.

#include "game/weapons/generic_ammo.h"

namespace Weapon::Ammo {

class PlasmaAmmo : public GenericAmmo {
 protected:
  /// Moves the piece's own transform to `position`.
  void SetWorldPosition(const engine::Vec3& position, const engine::Vec3& direction,
                        float distance) override;
};

}  // namespace Weapon::Ammo
