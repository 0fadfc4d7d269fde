/*
 * Passes the chosen ability straight to the AbilityChange listeners, keeping no copy of it.
 */
#include "game/weapons/weapon_selector_stub.h"

namespace Misc {

void WeaponSelectorStub::Select(Weapon::Ammo::WeaponAbility ability) {
  abilityChange_.Raise(ability);
}

}  // namespace Misc
