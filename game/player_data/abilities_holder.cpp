/*
 * Keeps the owned abilities and the equipped one, and moves them to and from two keys of the save
 * document. Changes made in play raise the value-change event, on which Player writes every
 * section; loading sets the members directly, so that reading a document does not save it again.
 */
#include "game/player_data/abilities_holder.h"

#include <algorithm>
#include <optional>

#include "game/player_data/json_helper.h"

using Velmora::Player::JsonHelper;

void AbilitiesHolder::AddSkill(WeaponAbility skill) {
  if (HasSkill(skill)) return;
  ownSkills_.push_back(skill);
  // Raised after the append, because the save it leads to reads the list through SerializeInto.
  FireValueChangeEvent();
}

bool AbilitiesHolder::HasSkill(WeaponAbility skill) const {
  return std::find(ownSkills_.begin(), ownSkills_.end(), skill) != ownSkills_.end();
}

void AbilitiesHolder::SetCurrent(WeaponAbility value) {
  if (!HasSkill(value)) return;
  currentSkill_ = value;
  FireValueChangeEvent();
}

void AbilitiesHolder::SerializeInto(JsonToken& token) {
  JsonToken owned = JsonToken::array();
  for (WeaponAbility skill : ownSkills_) owned.push_back(static_cast<int>(skill));
  token["ownAbilities"] = std::move(owned);
  token["currAbility"] = static_cast<int>(currentSkill_);
}

void AbilitiesHolder::ApplyData(const JsonToken& token) {
  const JsonToken owned =
      JsonHelper::TryParse<JsonToken>(&token, "ownAbilities", JsonToken::array());
  // A value that is not an array adds nothing; the conversion in the else branch is made only for
  // the failure it reports.
  if (owned.is_array()) {
    for (const JsonToken& element : owned) {
      // An element that is not an integer is reported and skipped; the others still load.
      std::optional<int> value = JsonHelper::Convert<int>(element, "ownAbilities");
      if (!value) continue;
      const auto skill = static_cast<WeaponAbility>(*value);
      // Skips repeats within the document and across loads: with 5 owned, a stored [2, 2, 5] gives
      // [5, 2].
      if (!HasSkill(skill)) ownSkills_.push_back(skill);
    }
  } else {
    (void)JsonHelper::Convert<std::vector<int>>(owned, "ownAbilities");
  }
  currentSkill_ = static_cast<WeaponAbility>(JsonHelper::TryParse<int>(&token, "currAbility", 0));
}
