#pragma once
// The elemental ability a shot carries; saved as its integer.

namespace Weapon::Ammo {

enum class WeaponAbility : int { Default = 0, Burn = 1, Freeze = 2, Stone = 3 };

}  // namespace Weapon::Ammo
