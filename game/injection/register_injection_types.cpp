#include "game/injection/register_injection_types.h"

#include "engine/reflect/type_registry.h"

namespace game {

void RegisterInjectionTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
