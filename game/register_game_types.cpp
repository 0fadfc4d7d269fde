/*
 * Fills the type registry in two passes over the game's areas: first the types, then the authoring
 * rules that check them. Both passes hand the same registry to one function per area, and no
 * result is checked here. A new area therefore needs its type call in the first pass and, if it
 * has rules, its rule call in the second.
 */
#include "game/register_game_types.h"

#include "engine/reflect/type_registry.h"
#include "game/analytics/register_analytics_types.h"
#include "game/enemies/enemy_rules.h"
#include "game/enemies/register_enemies_types.h"
#include "game/injection/composition_rules.h"
#include "game/injection/register_composition_types.h"
#include "game/injection/register_injection_types.h"
#include "game/level_flow/level_rules.h"
#include "game/level_flow/register_level_flow_types.h"
#include "game/level_flow/register_leveling_types.h"
#include "game/pathing/pathing_rules.h"
#include "game/pathing/register_pathing_types.h"
#include "game/player/player_rules.h"
#include "game/player/register_arm_ik_types.h"
#include "game/player/register_player_types.h"
#include "game/player_data/register_player_data_types.h"
#include "game/scenario/register_scenario_types.h"
#include "game/scenario/scenario_rules.h"
#include "game/ui/register_ui_types.h"
#include "game/ui/ui_rules.h"
#include "game/weapons/register_ammo_effects_types.h"
#include "game/weapons/register_gun_types.h"
#include "game/weapons/register_weapons_types.h"
#include "game/weapons/weapon_rules.h"

namespace game {

// Areas register in a fixed order: the order of types within and across modules is what the
// dependency container scans.
void RegisterGameTypes(engine::TypeRegistry& registry) {
  RegisterInjectionTypes(registry);
  // Registers IPlayerDataHolder, then PlayerDataHolder, then the concrete holders, so a base is in
  // the registry before a type names it through Base. The call switches the registry's module as
  // it goes and ends on kGame.
  RegisterPlayerDataTypes(registry);
  RegisterLevelingTypes(registry);
  RegisterLevelFlowTypes(registry);
  RegisterScenarioTypes(registry);
  RegisterAnalyticsTypes(registry);
  RegisterWeaponsTypes(registry);
  RegisterGunTypes(registry);
  RegisterAmmoEffectsTypes(registry);
  RegisterPlayerTypes(registry);
  RegisterArmIkTypes(registry);
  RegisterEnemiesTypes(registry);
  RegisterPathingTypes(registry);
  RegisterUiTypes(registry);
  RegisterCompositionTypes(registry);

  // Each area's authoring rules, registered with the types they check once every type is in.
  RegisterCompositionRules(registry);
  // The rule calls follow their own area order, not that of the types.
  RegisterScenarioRules(registry);
  RegisterPlayerRules(registry);
  RegisterWeaponRules(registry);
  RegisterEnemyRules(registry);
  RegisterUiRules(registry);
  RegisterPathingRules(registry);
  RegisterLevelRules(registry);
}

}  // namespace game
