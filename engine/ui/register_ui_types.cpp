#include "engine/ui/register_ui_types.h"

#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) { (void)registry; }

}  // namespace engine
