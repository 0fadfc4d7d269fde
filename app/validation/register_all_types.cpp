/*
 * Fills the process-wide type registry under one call_once, so threads arriving during the first
 * call wait until engine and game types are in.
 */
#include "app/validation/register_all_types.h"

#include <mutex>

#include "engine/reflect/type_registry.h"
#include "engine/register_engine_types.h"
#include "game/register_game_types.h"

namespace app {

void RegisterAllTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    engine::RegisterEngineTypes(registry);
    game::RegisterGameTypes(registry);
  });
}

}  // namespace app
