/*
 * Describes the damage effects that play on a hit enemy, and the record that picks one by ability,
 * to the type registry. A single function sets the module and then adds each type under a full
 * string name, tying field names to C++ members. The shared base of the effects goes in ahead of
 * the components that name it with Base, so each of them lists just the fields it adds.
 */
#include "game/weapons/register_ammo_effects_types.h"

#include "engine/reflect/type_registry.h"
#include "game/injection/module_names.h"
#include "game/weapons/acid_bubble_damage_handler.h"
#include "game/weapons/default_damage_handler.h"
#include "game/weapons/elemental_damage_handler.h"
#include "game/weapons/fire_damage_handler.h"
#include "game/weapons/hit_effector_record.h"
#include "game/weapons/ice_damage_handler.h"
#include "game/weapons/stone_damage_handler.h"

namespace game {

void RegisterAmmoEffectsTypes(engine::TypeRegistry& registry) {
  using namespace Weapon::AmmoEffects;
  registry.SetModule(kantrel::modules::kGame);

  // The key is a WeaponAbility, whose enum is registered by RegisterWeaponsTypes rather than here.
  // The handler may stay unset; Handler() then returns null.
  registry.Record<Weapon::HitEffectorRecord>("Weapon.HitEffectorRecord")
      .Field("key", &Weapon::HitEffectorRecord::key)
      .Field("handler", &Weapon::HitEffectorRecord::handler);

  registry.Enum<ElementalDamageHandler::EffectVariant>(
      "Weapon.AmmoEffects.ElementalDamageHandler.EffectVariant",
      {{"Standalone", 0}, {"Rampage", 1}});
  registry.Component<ElementalDamageHandler>("Weapon.AmmoEffects.ElementalDamageHandler")
      .Base<engine::Behaviour>()
      .Field("variant", &ElementalDamageHandler::variant);
  // Registered by name alone: no Base and no fields, unlike the component effects around it.
  registry.Class<DefaultDamageHandler>("Weapon.AmmoEffects.DefaultDamageHandler");

  registry.Component<FireDamageHandler>("Weapon.AmmoEffects.FireDamageHandler")
      .Base<ElementalDamageHandler>()
      .Field("fireFx", &FireDamageHandler::fireFx);
  // Awake reports either reference when it is missing. The rampage run uses iceFx but never
  // touches the ice shell.
  registry.Component<IceDamageHandler>("Weapon.AmmoEffects.IceDamageHandler")
      .Base<ElementalDamageHandler>()
      .Field("iceFx", &IceDamageHandler::iceFx)
      .Field("ice", &IceDamageHandler::ice);
  // Here "ice" is the stone shell, a member separate from the one of the same name in
  // IceDamageHandler.
  registry.Component<StoneDamageHandler>("Weapon.AmmoEffects.StoneDamageHandler")
      .Base<ElementalDamageHandler>()
      .Field("dustParticleSystem", &StoneDamageHandler::dustParticleSystem)
      .Field("ice", &StoneDamageHandler::ice);
  // The delay and the time are limited to zero or more, while bubbleElevation takes either sign.
  registry.Component<AcidBubbleDamageHandler>("Weapon.AmmoEffects.AcidBubbleDamageHandler")
      .Base<ElementalDamageHandler>()
      .Field("acidParticleSystem", &AcidBubbleDamageHandler::acidParticleSystem)
      .Field("acidBubbleTemplate", &AcidBubbleDamageHandler::acidBubbleTemplate)
      .Field("acidBubble", &AcidBubbleDamageHandler::acidBubble)
      .Field("bubbleElevationDelay", &AcidBubbleDamageHandler::bubbleElevationDelay)
      .NonNegative()
      .Field("bubbleElevationTime", &AcidBubbleDamageHandler::bubbleElevationTime)
      .NonNegative()
      .Field("bubbleElevation", &AcidBubbleDamageHandler::bubbleElevation)
      .AnyNumber();
}

}  // namespace game
