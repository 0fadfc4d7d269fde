#include "game/enemies/register_enemies_types.h"

#include "engine/reflect/type_registry.h"

namespace game {

void RegisterEnemiesTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
