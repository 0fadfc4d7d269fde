#pragma once
// MultiskinWeapon: a weapon with one model and one ammunition template per elemental ability.
// It follows the skin selector (the shop): on every AbilityChange it hides every model of
// `modes`, then shows the model of the new ability and fires that ability's ammunition. From the
// end of its first frame on it shows the skin of the abilities holder's current ability.
//
// An ability without a record logs "Ability <name> not found in weapon!" and leaves every model
// hidden and the previous ammunition in place.

#include <map>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/routine.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/generic_weapon.h"
#include "game/weapons/skin_selector.h"
#include "game/weapons/weapon_ability.h"

class AbilitiesHolder;

namespace Weapon {

class MultiskinWeapon : public GenericWeapon {
 public:
  /// Authored: the model and the ammunition of one ability.
  struct WeaponSkinAmmoRecord {
    Ammo::WeaponAbility key = Ammo::WeaponAbility::Default;
    /// The weapon model shown for `key`.
    engine::Ref<engine::SceneObject> mesh;
    /// The ammunition fired with `key`.
    engine::Ref<Ammo::GenericAmmo> ammoTemplate;
  };
  /// What the cache keeps per ability.
  struct SkinAmmo {
    engine::Ref<engine::SceneObject> skin;
    engine::Ref<Ammo::GenericAmmo> ammo;
  };

  /// Authored: one record per supported ability; a later record for the same ability wins.
  std::vector<WeaponSkinAmmoRecord> modes;

  /// Built from `modes` at wake-up.
  const std::map<Ammo::WeaponAbility, SkinAmmo>& Cache() const { return cache_; }

  using GenericWeapon::Inject;
  /// Keeps both, follows the selector's AbilityChange, and at the end of this frame switches to
  /// the holder's current ability.
  void Inject(Misc::ISkinSelector* skinSelector, std::shared_ptr<AbilitiesHolder> abilityHolder);

  /// Hides every model of `modes`; then shows the model of `newMode` and takes its ammunition,
  /// or logs the warning above when there is no record for it.
  void OnWeaponAbilityChange(Ammo::WeaponAbility newMode);

  /// Stops following the selector.
  void OnDestroy() override;

 protected:
  /// Fills the magazine and builds the cache.
  void Awake() override;

 private:
  engine::Routine Setup();

  std::map<Ammo::WeaponAbility, SkinAmmo> cache_;
  engine::Ref<Misc::ISkinSelector> skinSelector_;
  std::shared_ptr<AbilitiesHolder> abilityHolder_;
};

}  // namespace Weapon
