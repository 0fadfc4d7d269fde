#include "game/player_data/register_player_data_types.h"

#include "engine/reflect/type_registry.h"

namespace game {

void RegisterPlayerDataTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
