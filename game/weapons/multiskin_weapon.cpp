/*
 * Swaps a weapon's model and ammunition when the equipped ability changes. Awake indexes the
 * authored records by ability, and Inject subscribes to the selector and starts a routine that
 * applies the holder's ability at the end of the frame. Both routes end in OnWeaponAbilityChange,
 * which reads the cache, so Awake has to run before it.
 */
#include "game/weapons/multiskin_weapon.h"

#include <string>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "game/player_data/abilities_holder.h"

namespace Weapon {

void MultiskinWeapon::Awake() {
  GenericWeapon::Awake();
  for (const WeaponSkinAmmoRecord& record : modes)
    cache_[record.key] = SkinAmmo{record.mesh, record.ammoTemplate};
}

void MultiskinWeapon::Inject(Misc::ISkinSelector* skinSelector,
                             std::shared_ptr<AbilitiesHolder> abilityHolder) {
  // Leaves the earlier selector first, so a repeated Inject does not keep this weapon listening to
  // two selectors.
  if (Misc::ISkinSelector* previous = skinSelector_.Get())
    previous->AbilityChange().Unsubscribe(this, &MultiskinWeapon::OnWeaponAbilityChange);
  skinSelector_ = skinSelector;
  abilityHolder_ = std::move(abilityHolder);
  if (skinSelector != nullptr)
    skinSelector->AbilityChange().Subscribe(this, &MultiskinWeapon::OnWeaponAbilityChange);
  engine::StartRoutine(*this, Setup());
}

engine::Routine MultiskinWeapon::Setup() {
  co_await engine::EndOfFrame();
  if (abilityHolder_ != nullptr) OnWeaponAbilityChange(abilityHolder_->CurrentSkill());
}

void MultiskinWeapon::OnWeaponAbilityChange(Ammo::WeaponAbility newMode) {
  // Walks the records and not the cache, so a model whose record was replaced by a later one is
  // hidden too.
  for (const WeaponSkinAmmoRecord& record : modes)
    if (engine::SceneObject* mesh = record.mesh.Get()) mesh->SetActive(false);
  auto found = cache_.find(newMode);
  if (found == cache_.end()) {
    engine::Log::Warning("Ability " + engine::EnumValueName(newMode) + " not found in weapon!",
                         this);
    return;
  }
  ammo = found->second.ammo;
  if (engine::SceneObject* skin = found->second.skin.Get()) skin->SetActive(true);
}

void MultiskinWeapon::OnDestroy() {
  // The selector may be gone before this weapon, hence the null test.
  if (Misc::ISkinSelector* selector = skinSelector_.Get())
    selector->AbilityChange().Unsubscribe(this, &MultiskinWeapon::OnWeaponAbilityChange);
}

}  // namespace Weapon
