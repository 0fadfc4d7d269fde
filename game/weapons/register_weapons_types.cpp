/*
 * Describes the shooting types to the type registry: the ability enum, the hit record, the target
 * interface, the tap handler and the ammunition family. The ammunition is added from GenericAmmo
 * down to the lasers, each base ahead of the types that name it, and each type lists only the
 * fields it adds. Range calls such as NonNegative follow the field they belong to.
 */
#include "game/weapons/register_weapons_types.h"

#include "engine/reflect/type_registry.h"
#include "game/injection/module_names.h"
#include "game/weapons/acid_laser_ammo.h"
#include "game/weapons/beam_laser_ammo.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/generic_laser_ammo.h"
#include "game/weapons/plasma_ammo.h"
#include "game/weapons/shoot_target.h"
#include "game/weapons/tap_to_shoot_handler.h"
#include "game/weapons/weapon_ability.h"
#include "game/weapons/weapon_hit.h"

namespace game {

void RegisterWeaponsTypes(engine::TypeRegistry& registry) {
  using namespace Weapon::Ammo;
  registry.SetModule(kantrel::modules::kGame);
  // Pairs each ability name with a fixed number, so a change to the enumerators has to be matched
  // here.
  registry.Enum<Weapon::Ammo::WeaponAbility>(
      "Weapon.Ammo.WeaponAbility", {{"Default", 0}, {"Burn", 1}, {"Freeze", 2}, {"Stone", 3}});
  // The impulse may have any sign in the record, although GenericAmmo's own impulse is limited to
  // zero or more.
  registry.Record<Weapon::WeaponHit>("Weapon.WeaponHit")
      .Field("dst", &Weapon::WeaponHit::dst)
      .NonNegative()
      .Field("pos", &Weapon::WeaponHit::pos)
      .AnyNumber()
      .Field("dir", &Weapon::WeaponHit::dir)
      .AnyNumber()
      .Field("impulse", &Weapon::WeaponHit::impulse)
      .AnyNumber()
      .Field("handler", &Weapon::WeaponHit::handler);
  // An interface of pure virtual methods, so there is no data to list as fields.
  registry.Class<IShootTarget>("IShootTarget");

  // Inject supplies the camera controller; without it, processing a tap throws.
  registry.Component<TapToShootHandler>("TapToShootHandler")
      .Base<engine::Behaviour>()
      .Inject(&TapToShootHandler::Inject);

  // Speed must be above zero because flight time is distance over speed: 30 units at 15 per second
  // take 2 seconds.
  registry.Component<GenericAmmo>("Weapon.Ammo.GenericAmmo")
      .Base<engine::Behaviour>()
      .Field("nozzleFlash", &GenericAmmo::nozzleFlash)
      .Field("enemyHitSplash", &GenericAmmo::enemyHitSplash)
      .Field("impulse", &GenericAmmo::impulse)
      .NonNegative()
      .Field("instantHit", &GenericAmmo::instantHit)
      .Field("flySpeed", &GenericAmmo::flySpeed)
      .Positive();
  // Adds no field, since it only overrides how the piece follows the moving point.
  registry.Component<PlasmaAmmo>("Weapon.Ammo.PlasmaAmmo").Base<GenericAmmo>();
  registry.Component<GenericLaserAmmo>("Weapon.Ammo.GenericLaserAmmo")
      .Base<GenericAmmo>()
      .Field("beamTemplate", &GenericLaserAmmo::beamTemplate);
  registry.Component<BeamLaserAmmo>("Weapon.Ammo.BeamLaserAmmo")
      .Base<GenericLaserAmmo>()
      .Field("lifetime", &BeamLaserAmmo::lifetime)
      .NonNegative()
      .Field("hitImpulse", &BeamLaserAmmo::hitImpulse)
      .NonNegative()
      .Field("abilty", &BeamLaserAmmo::abilty);
  // GenericLaserAmmo has no lifetime, so this type and BeamLaserAmmo each register one.
  registry.Component<AcidLaserAmmo>("Weapon.Ammo.AcidLaserAmmo")
      .Base<GenericLaserAmmo>()
      .Field("lifetime", &AcidLaserAmmo::lifetime)
      .NonNegative();
}

}  // namespace game
