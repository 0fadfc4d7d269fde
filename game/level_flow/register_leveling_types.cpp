#include "game/level_flow/register_leveling_types.h"

#include "engine/reflect/type_registry.h"

namespace game {

void RegisterLevelingTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
