#pragma once
// HitEffectorRecord: one entry of an enemy's list of damage effects, naming the effect that
// plays when a shot of a given ability hits the enemy.

#include "engine/core/ref.h"
#include "game/weapons/elemental_damage_handler.h"
#include "game/weapons/weapon_ability.h"

namespace Weapon {

struct HitEffectorRecord {
  /// Authored: the ability this entry answers.
  Ammo::WeaponAbility key = Ammo::WeaponAbility::Default;
  /// Authored: the effect component that plays for it.
  engine::Ref<AmmoEffects::ElementalDamageHandler> handler;

  Ammo::WeaponAbility Key() const { return key; }
  /// The effect, or null when it is unset or gone.
  AmmoEffects::ElementalDamageHandler* Handler() const { return handler.Get(); }
};

}  // namespace Weapon
