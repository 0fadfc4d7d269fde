#include "game/weapons/register_gun_types.h"

#include "engine/reflect/type_registry.h"

namespace game {

void RegisterGunTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
