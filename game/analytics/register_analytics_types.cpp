#include "game/analytics/register_analytics_types.h"

#include "engine/reflect/type_registry.h"

namespace game {

void RegisterAnalyticsTypes(engine::TypeRegistry& registry) { (void)registry; }

}  // namespace game
