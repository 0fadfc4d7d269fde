#include "game/level_flow/register_level_flow_types.h"

#include "engine/reflect/type_registry.h"

namespace game {

void RegisterLevelFlowTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
