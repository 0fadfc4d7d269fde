#include "engine/animation/register_animation_types.h"

#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& registry) { (void)registry; }

}  // namespace engine
