/*
 * Describes the weapons and the types around them to the type registry: fields, injection entry
 * points and methods that authored callbacks can call by name. Callbacks that carry an ability go
 * through AbilityArg, which turns the integer argument into the enum before the typed method is
 * called. The drone and multi-skin weapons name GenericWeapon as their base and add their own
 * fields.
 */
#include "game/weapons/register_gun_types.h"

#include <memory>

#include "engine/reflect/type_registry.h"
#include "game/injection/module_names.h"
#include "game/player_data/abilities_holder.h"
#include "game/weapons/drone_weapon.h"
#include "game/weapons/generic_weapon.h"
#include "game/weapons/multiskin_weapon.h"
#include "game/weapons/skin_selector.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "game/weapons/trigger_callback_pair.h"
#include "game/weapons/weapon_ability.h"
#include "game/weapons/weapon_selector_stub.h"

namespace game {

namespace {

using Weapon::Ammo::WeaponAbility;

// Authored callbacks pass an ability as its integer.
WeaponAbility AbilityArg(const engine::MethodArg& arg) {
  // An argument that holds something other than an int gives a null pointer here, not an
  // exception, and so falls back to Default.
  const int* value = std::get_if<int>(&arg);
  // The cast does not check the range: 2 becomes the ability with value 2, and a number without an
  // enumerator is passed on as it is. A multi-skin weapon then finds no record for it, logs its
  // warning and keeps its ammunition.
  return value == nullptr ? WeaponAbility::Default : static_cast<WeaponAbility>(*value);
}

}  // namespace

void RegisterGunTypes(engine::TypeRegistry& registry) {
  using Weapon::DroneWeapon;
  using Weapon::GenericWeapon;
  using Weapon::MultiskinWeapon;
  using Weapon::TriggerCallbackPair;
  registry.SetModule(kantrel::modules::kGame);

  registry.Class<Misc::ISkinSelector>("Misc.ISkinSelector");
  registry.Component<Misc::WeaponSelectorStub>("Misc.WeaponSelectorStub")
      .Base<engine::Behaviour>()
      .Method(
          "Select",
          [](Misc::WeaponSelectorStub& stub, const engine::MethodArg& arg) {
            // The lambda is needed because Select takes the enum, while the callback supplies a
            // generic argument declared as "int".
            stub.Select(AbilityArg(arg));
          },
          "int");

  // The numbers repeat the enumerators' values and have to change together with them.
  registry.Enum<TriggerCallbackPair::HitTarget>("Weapon.TriggerCallbackPair.HitTarget",
                                                {{"Head", 0}, {"Body", 1}});
  registry.Record<TriggerCallbackPair>("Weapon.TriggerCallbackPair")
      .Field("key", &TriggerCallbackPair::key)
      .Field("target", &TriggerCallbackPair::target);

  // The magazine size may be zero but not negative. Inject needs no cast here, unlike the
  // multi-skin weapon's.
  registry.Component<GenericWeapon>("Weapon.GenericWeapon")
      .Base<engine::Behaviour>()
      .Field("ammo", &GenericWeapon::ammo)
      .Field("magSize", &GenericWeapon::magSize)
      .NonNegative()
      .Field("nozzle", &GenericWeapon::nozzle)
      .Method("ResetAmmo", &GenericWeapon::ResetAmmo)
      .Inject(&GenericWeapon::Inject);

  registry.Component<DroneWeapon>("Weapon.DroneWeapon")
      .Base<GenericWeapon>()
      .Field("nozzles", &DroneWeapon::nozzles);

  // The element type of the multi-skin weapon's modes field, registered in its own right under its
  // nested name.
  registry
      .Record<MultiskinWeapon::WeaponSkinAmmoRecord>("Weapon.MultiskinWeapon.WeaponSkinAmmoRecord")
      .Field("key", &MultiskinWeapon::WeaponSkinAmmoRecord::key)
      .Field("mesh", &MultiskinWeapon::WeaponSkinAmmoRecord::mesh)
      .Field("ammoTemplate", &MultiskinWeapon::WeaponSkinAmmoRecord::ammoTemplate);
  using MultiskinInject =
      void (MultiskinWeapon::*)(Misc::ISkinSelector*, std::shared_ptr<AbilitiesHolder>);
  // MultiskinWeapon brings the base's Inject into scope beside its own, so the bare name is
  // ambiguous; the cast picks the overload that takes the selector and the abilities holder.
  registry.Component<MultiskinWeapon>("Weapon.MultiskinWeapon")
      .Base<GenericWeapon>()
      .Field("modes", &MultiskinWeapon::modes)
      .Method(
          "OnWeaponAbilityChange",
          [](MultiskinWeapon& weapon, const engine::MethodArg& arg) {
            weapon.OnWeaponAbilityChange(AbilityArg(arg));
          },
          "int")
      .Inject(static_cast<MultiskinInject>(&MultiskinWeapon::Inject));
}

}  // namespace game
