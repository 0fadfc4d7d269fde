#include "game/scenario/register_scenario_types.h"

#include "engine/reflect/type_registry.h"

namespace game {

void RegisterScenarioTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
