#include "game/weapons/register_weapons_types.h"

#include "engine/reflect/type_registry.h"

namespace game {

void RegisterWeaponsTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
