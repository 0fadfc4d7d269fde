#include "game/register_game_types.h"

#include "engine/reflect/type_registry.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
