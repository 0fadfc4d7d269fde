#include "game/register_game_types.h"

#include "engine/reflect/type_registry.h"
#include "game/injection/register_injection_types.h"
#include "game/level_flow/register_level_flow_types.h"
#include "game/scenario/register_scenario_types.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  RegisterInjectionTypes(registry);
  RegisterScenarioTypes(registry);
  RegisterLevelFlowTypes(registry);
}

}  // namespace game
