#include "engine/physics/register_physics_types.h"

#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& registry) { (void)registry; }

}  // namespace engine
