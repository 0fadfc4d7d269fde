#pragma once
// SkillsBank: the shop's catalogue, a data asset: the abilities on offer with their button
// pictures and prices in coins. An ability listed twice is offered once, with its later entry's
// picture and price, at the place of its first entry.
//
//   {"type": "Ui.SkillsBank", "fields": {"skills": [
//       {"skill": "Burn", "buttonSprite": "icons/burn.png", "cost": 100},
//       {"skill": "Freeze", "buttonSprite": "icons/freeze.png", "cost": 200}]}}

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/sprite.h"
#include "game/weapons/weapon_ability.h"

namespace Ui {

class SkillsBank : public engine::Component {
 public:
  using WeaponAbility = Weapon::Ammo::WeaponAbility;

  /// One offer of the catalogue.
  struct SkillInfo {
    WeaponAbility skill = WeaponAbility::Default;
    engine::Sprite buttonSprite;
    /// Price in coins.
    std::int32_t cost = 0;
  };

  /// The offers by ability, in the order in which each ability first appears.
  class SkillMap {
   public:
    using Entry = std::pair<WeaponAbility, SkillInfo>;

    /// Replaces the offer of `info.skill`, or appends it when the ability is new.
    void Set(const SkillInfo& info);
    /// The offer of `skill`, or null when it is not on offer.
    const SkillInfo* Find(WeaponAbility skill) const;
    int Count() const { return static_cast<int>(entries_.size()); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

   private:
    std::vector<Entry> entries_;
  };

  /// Authored: the offers as listed.
  std::vector<SkillInfo> skills;

  /// A new map built from `skills` at every call.
  SkillMap GetSkills() const;
  SkillMap Skills() const { return GetSkills(); }
};

}  // namespace Ui
