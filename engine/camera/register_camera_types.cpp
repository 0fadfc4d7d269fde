#include "engine/camera/register_camera_types.h"

#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterCameraTypes(TypeRegistry& registry) { (void)registry; }

}  // namespace engine
