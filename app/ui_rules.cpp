// UI: the magazine strip slides by its rectangular transform; the shop sells only abilities the
// player's weapon has a mode for.

#include <algorithm>
#include <string>
#include <vector>

#include "app/authoring_rules.h"
#include "engine/core/rect_transform.h"
#include "engine/reflect/type_registry.h"
#include "game/player/player_character.h"
#include "game/ui/shop_window.h"
#include "game/ui/skills_bank.h"
#include "game/ui/weapon_mag_indicator.h"
#include "game/weapons/multiskin_weapon.h"

namespace app {
namespace {

void CheckMagIndicators(AuthoringCheck& check) {
  using Ui::WeaponBulletIndicator::WeaponMagIndicator;
  for (const WeaponMagIndicator* strip : check.Components<WeaponMagIndicator>())
    if (dynamic_cast<const engine::RectTransform*>(&strip->GetTransform()) == nullptr)
      check.Error(*strip, "",
                  "the magazine indicator slides by its own rectangular transform: its object "
                  "needs \"rect\": true");
}

// An ability bought for a weapon without a mode for it changes nothing when equipped (the
// weapon warns at run time). Shop and character are both in the scene, the offers usually in a
// catalogue template it places.
void CheckShopModes(AuthoringCheck& check) {
  std::vector<const Weapon::MultiskinWeapon*> weapons;
  for (const PlayerCharacter* player : check.Components<PlayerCharacter>())
    if (const auto* weapon = dynamic_cast<const Weapon::MultiskinWeapon*>(player->weapon.Get()))
      weapons.push_back(weapon);
  if (weapons.empty()) return;
  for (const Ui::ShopWindow* shop : check.Components<Ui::ShopWindow>()) {
    const Ui::SkillsBank* bank = shop->skillsBank.Get();
    if (bank == nullptr) continue;
    for (const Ui::SkillsBank::SkillInfo& offer : bank->skills)
      for (const Weapon::MultiskinWeapon* weapon : weapons) {
        const bool mode = std::any_of(weapon->modes.begin(), weapon->modes.end(),
                                      [&](const Weapon::MultiskinWeapon::WeaponSkinAmmoRecord& m) {
                                        return m.key == offer.skill;
                                      });
        if (!mode)
          check.Warning(*shop, "skillsBank",
                        "the shop sells " + engine::EnumValueName(offer.skill) +
                            ", for which the weapon '" + weapon->GetSceneObject().GetName() +
                            "' has no mode: equipping it changes nothing");
      }
  }
}

}  // namespace

void AddUiRules(std::vector<AuthoringRule>& rules) {
  rules.push_back({"mag-indicator-rect",
                   "the magazine indicator's object has a rectangular transform",
                   CheckMagIndicators});
  rules.push_back({"shop-weapon-modes",
                   "every ability the shop sells has a mode on the player's weapon",
                   CheckShopModes});
}

}  // namespace app
