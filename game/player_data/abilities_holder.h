#pragma once
// AbilitiesHolder: the weapon abilities the player owns ("ownAbilities", in order of
// acquisition, each at most once) and the one equipped ("currAbility"), a section of the save
// document. Only an owned ability can be equipped through SetCurrentSkill; the stored document
// is trusted as it is.

#include <vector>

#include "game/player_data/player_data_holder.h"
#include "game/weapons/weapon_ability.h"

class AbilitiesHolder : public Velmora::Player::PlayerDataHolder {
 public:
  using JsonToken = Velmora::Player::JsonToken;
  using WeaponAbility = Weapon::Ammo::WeaponAbility;

  /// The owned abilities, in order of acquisition.
  const std::vector<WeaponAbility>& OwnSkills() const { return ownSkills_; }
  /// The equipped ability.
  WeaponAbility CurrentSkill() const { return currentSkill_; }
  /// Equips `value` and saves when it is owned; does nothing otherwise.
  void SetCurrentSkill(WeaponAbility value) { SetCurrent(value); }

  /// Appends `skill` and saves, unless it is owned already.
  void AddSkill(WeaponAbility skill);
  bool HasSkill(WeaponAbility skill) const;

  /// Writes "ownAbilities" (array of integers, in list order), then "currAbility".
  void SerializeInto(JsonToken& token) override;
  /// Appends the stored abilities that are not owned yet (those owned before stay in front),
  /// then sets the equipped one from "currAbility" (0 when absent) without checking that it is
  /// owned. Raises nothing.
  void ApplyData(const JsonToken& token) override;

 private:
  void SetCurrent(WeaponAbility value);

  std::vector<WeaponAbility> ownSkills_;
  WeaponAbility currentSkill_ = WeaponAbility::Default;
};
