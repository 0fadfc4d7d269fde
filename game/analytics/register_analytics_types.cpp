#include "game/analytics/register_analytics_types.h"

#include "engine/reflect/type_registry.h"
#include "game/analytics/analytics.h"
#include "game/injection/module_names.h"

namespace game {

void RegisterAnalyticsTypes(engine::TypeRegistry& registry) {
  registry.SetModule(kantrel::modules::kGame);
  // Static only: registered so that the type has its name in the game's module.
  registry.Class<Analytics>("Analytics");
}

}  // namespace game
