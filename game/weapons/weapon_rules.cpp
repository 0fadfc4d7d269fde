// Weapons: a drone weapon fires from its nozzles, so it needs one.

#include "game/weapons/weapon_rules.h"

#include <string>

#include "engine/reflect/type_registry.h"
#include "game/weapons/drone_weapon.h"

namespace game {

// Registers one error-level rule that checks a drone weapon's nozzle list and flags a missing shot
// origin, either at the list or at the entry.
void RegisterWeaponRules(engine::TypeRegistry& registry) {
  registry.Rule<Weapon::DroneWeapon>(
      "drone-nozzles", engine::RuleSeverity::Error,
      "a drone weapon has at least one nozzle, each set",
      [](const Weapon::DroneWeapon& weapon, engine::RuleReport& report) {
        if (weapon.nozzles.empty())
          report.Flag("nozzles", "a drone weapon needs at least one nozzle to fire from");
        // An unset entry is flagged at its own index, so {set, null, set} reports just entry 1; an
        // empty list skips this loop.
        for (size_t i = 0; i < weapon.nozzles.size(); ++i)
          if (!weapon.nozzles[i])
            report.Flag("nozzles",
                        "nozzle " + std::to_string(i) + " names no transform: that shot is lost",
                        static_cast<int>(i));
      });
}

}  // namespace game
