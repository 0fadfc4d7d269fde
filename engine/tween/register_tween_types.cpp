#include "engine/tween/register_tween_types.h"

#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterTweenTypes(TypeRegistry& registry) { (void)registry; }

}  // namespace engine
