/*
 * Turns the authored offer list into a lookup by ability, using a linear search that keeps the
 * listed order.
 */
#include "game/ui/skills_bank.h"

#include <algorithm>

namespace Ui {

void SkillsBank::SkillMap::Set(const SkillInfo& info) {
  auto found = std::find_if(entries_.begin(), entries_.end(),
                            [&](const Entry& e) { return e.first == info.skill; });
  // Overwriting in place keeps the first position: Burn 100, Freeze 200, Burn 150 becomes Burn
  // 150, Freeze 200.
  if (found != entries_.end())
    found->second = info;
  else
    entries_.emplace_back(info.skill, info);
}

// The pointer leads into this map's own vector, so keep the map alive and add nothing while using
// it.
const SkillsBank::SkillInfo* SkillsBank::SkillMap::Find(WeaponAbility skill) const {
  auto found = std::find_if(entries_.begin(), entries_.end(),
                            [&](const Entry& e) { return e.first == skill; });
  return found == entries_.end() ? nullptr : &found->second;
}

SkillsBank::SkillMap SkillsBank::GetSkills() const {
  SkillMap map;
  for (const SkillInfo& info : skills) map.Set(info);
  return map;
}

}  // namespace Ui
