#include "game/weapons/register_weapons_types.h"

#include "engine/reflect/type_registry.h"
#include "game/injection/module_names.h"
#include "game/weapons/shoot_target.h"
#include "game/weapons/weapon_ability.h"
#include "game/weapons/weapon_hit.h"

namespace game {

void RegisterWeaponsTypes(engine::TypeRegistry& registry) {
  registry.SetModule(kantrel::modules::kGame);
  registry.Enum<Weapon::Ammo::WeaponAbility>(
      "Weapon.Ammo.WeaponAbility", {{"Default", 0}, {"Burn", 1}, {"Freeze", 2}, {"Stone", 3}});
  registry.Record<Weapon::WeaponHit>("Weapon.WeaponHit")
      .Field("dst", &Weapon::WeaponHit::dst)
      .Field("pos", &Weapon::WeaponHit::pos)
      .Field("dir", &Weapon::WeaponHit::dir)
      .Field("impulse", &Weapon::WeaponHit::impulse)
      .Field("handler", &Weapon::WeaponHit::handler);
  registry.Class<IShootTarget>("IShootTarget");
}

}  // namespace game
