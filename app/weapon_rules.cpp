// Weapons: a drone weapon fires from its nozzles, so it needs one.

#include <string>
#include <vector>

#include "app/authoring_rules.h"
#include "game/weapons/drone_weapon.h"

namespace app {
namespace {

// Reports two faults in the nozzle list of every drone weapon the check finds, an empty list or an
// unset entry, and AddWeaponRules appends that check to the caller's rule list.
void CheckDroneNozzles(AuthoringCheck& check) {
  for (const Weapon::DroneWeapon* weapon : check.Components<Weapon::DroneWeapon>()) {
    if (weapon->nozzles.empty())
      check.Error(*weapon, "nozzles", "a drone weapon needs at least one nozzle to fire from");
    // Each unset entry gets an error of its own that carries its index.
    for (size_t i = 0; i < weapon->nozzles.size(); ++i)
      if (!weapon->nozzles[i])
        check.Error(*weapon, "nozzles",
                    "nozzle " + std::to_string(i) + " names no transform: that shot is lost",
                    static_cast<int>(i));
  }
}

}  // namespace

void AddWeaponRules(std::vector<AuthoringRule>& rules) {
  rules.push_back(
      {"drone-nozzles", "a drone weapon has at least one nozzle, each set", CheckDroneNozzles});
}

}  // namespace app
