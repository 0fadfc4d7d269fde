/*
 * Leaves the registry unchanged; the cast only marks the parameter as used.
 */
#include "engine/storage/register_storage_types.h"

#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterStorageTypes(TypeRegistry& registry) { (void)registry; }

}  // namespace engine
