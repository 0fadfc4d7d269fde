#include "game/player/register_arm_ik_types.h"

#include "engine/reflect/type_registry.h"

namespace game {

void RegisterArmIkTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
