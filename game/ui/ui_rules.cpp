// UI: the magazine strip slides by its rectangular transform; the shop sells only abilities the
// player's weapon has a mode for.

#include "game/ui/ui_rules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/rect_transform.h"
#include "engine/reflect/type_registry.h"
#include "game/player/player_character.h"
#include "game/ui/shop_window.h"
#include "game/ui/skills_bank.h"
#include "game/ui/weapon_mag_indicator.h"
#include "game/weapons/multiskin_weapon.h"

namespace game {
namespace {

using engine::RuleReport;
using engine::RuleSeverity;

// An ability bought for a weapon without a mode for it changes nothing when equipped (the
// weapon warns when it is equipped). Shop and character are both in the scene, the offers
// usually in a catalogue template it places.
void CheckShopModes(const Ui::ShopWindow& shop, RuleReport& report) {
  const Ui::SkillsBank* bank = shop.skillsBank.Get();
  if (bank == nullptr) return;
  std::vector<const Weapon::MultiskinWeapon*> weapons;
  for (const engine::SceneObject* object : report.Objects())
    if (const PlayerCharacter* player = object->GetComponent<PlayerCharacter>())
      if (const auto* weapon = dynamic_cast<const Weapon::MultiskinWeapon*>(player->weapon.Get()))
        weapons.push_back(weapon);
  for (const Ui::SkillsBank::SkillInfo& offer : bank->skills)
    for (const Weapon::MultiskinWeapon* weapon : weapons) {
      const bool mode = std::any_of(weapon->modes.begin(), weapon->modes.end(),
                                    [&](const Weapon::MultiskinWeapon::WeaponSkinAmmoRecord& m) {
                                      return m.key == offer.skill;
                                    });
      if (!mode)
        report.Flag("skillsBank", "the shop sells " + engine::EnumValueName(offer.skill) +
                                      ", for which the weapon '" +
                                      weapon->GetSceneObject().GetName() +
                                      "' has no mode: equipping it changes nothing");
    }
}

}  // namespace

void RegisterUiRules(engine::TypeRegistry& registry) {
  using Ui::WeaponBulletIndicator::WeaponMagIndicator;
  registry.Rule<WeaponMagIndicator>(
      "mag-indicator-rect", RuleSeverity::Error,
      "the magazine indicator's object has a rectangular transform",
      [](const WeaponMagIndicator& strip, RuleReport& report) {
        if (dynamic_cast<const engine::RectTransform*>(&strip.GetTransform()) == nullptr)
          report.Flag("",
                      "the magazine indicator slides by its own rectangular transform: its "
                      "object needs \"rect\": true");
      });
  registry.Rule<Ui::SkillsBank>(
      "sprite-file", RuleSeverity::Warning,
      "a picture named by content exists in the content folder",
      [](const Ui::SkillsBank& bank, RuleReport& report) {
        for (size_t i = 0; i < bank.skills.size(); ++i)
          if (report.MissingContentFile(bank.skills[i].buttonSprite.path))
            report.Flag("skills",
                        "no picture '" + bank.skills[i].buttonSprite.path +
                            "' in the content folder: the shop's button shows a plain rectangle",
                        static_cast<int>(i));
      },
      // Validate only: the running game knows no content folder to look the picture up in.
      engine::RuleScope::ValidateOnly);
  // Validate only: it reads the whole scene file for the player's weapon; at run time the weapon
  // warns when an ability it has no mode for is equipped.
  registry.Rule<Ui::ShopWindow>("shop-weapon-modes", RuleSeverity::Warning,
                                "every ability the shop sells has a mode on the player's weapon",
                                CheckShopModes, engine::RuleScope::ValidateOnly);
}

}  // namespace game
