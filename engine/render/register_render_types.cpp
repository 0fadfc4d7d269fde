#include "engine/render/register_render_types.h"

#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) { (void)registry; }

}  // namespace engine
