#pragma once
// WeaponSelectorStub: a skin selector for a scene that has no shop. Select raises AbilityChange;
// nothing in the game calls it, authored callbacks and tools may.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/weapons/skin_selector.h"
#include "game/weapons/weapon_ability.h"

namespace Misc {

class WeaponSelectorStub : public engine::Behaviour, public ISkinSelector {
 public:
  engine::Event<Weapon::Ammo::WeaponAbility>& AbilityChange() override { return abilityChange_; }

  /// Raises AbilityChange(ability).
  void Select(Weapon::Ammo::WeaponAbility ability);

 private:
  engine::Event<Weapon::Ammo::WeaponAbility> abilityChange_;
};

}  // namespace Misc
