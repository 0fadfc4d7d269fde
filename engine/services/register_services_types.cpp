#include "engine/services/register_services_types.h"

#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterServicesTypes(TypeRegistry& registry) { (void)registry; }

}  // namespace engine
