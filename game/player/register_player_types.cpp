#include "game/player/register_player_types.h"

#include "engine/reflect/type_registry.h"

namespace game {

void RegisterPlayerTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
