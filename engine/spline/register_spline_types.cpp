#include "engine/spline/register_spline_types.h"

#include "engine/reflect/type_registry.h"

namespace engine {

void RegisterSplineTypes(TypeRegistry& registry) { (void)registry; }

}  // namespace engine
