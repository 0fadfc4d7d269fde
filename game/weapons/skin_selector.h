#pragma once
// ISkinSelector: where the equipped weapon ability comes from. The shop window is the scene's
// selector; WeaponSelectorStub stands in for it in a scene without a shop. Multi-skin weapons
// listen to AbilityChange and switch their model and ammunition.

#include "engine/core/event.h"
#include "game/weapons/weapon_ability.h"

namespace Misc {

class ISkinSelector {
 public:
  virtual ~ISkinSelector() = default;
  /// Raised with the ability just selected. Subscribe and unsubscribe through it.
  virtual engine::Event<Weapon::Ammo::WeaponAbility>& AbilityChange() = 0;
};

}  // namespace Misc
