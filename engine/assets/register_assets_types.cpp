/*
 * Registers nothing yet; the cast only silences the unused-parameter warning.
 */
#include "engine/assets/register_assets_types.h"

#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterAssetsTypes(TypeRegistry& registry) {
  (void)registry;
}

}  // namespace engine
