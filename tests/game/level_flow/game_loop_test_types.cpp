/*
 * Fires the step's weapon and completes in one call, and describes the type to the registry with
 * its weapon as a field.
 */
#include "tests/game/level_flow/game_loop_test_types.h"

#include <mutex>

#include "engine/reflect/type_registry.h"

namespace game_loop_test {

void ShootPlayerStep::PlayInternal() {
  // Both references must be set by now: the character comes from Inject, and neither is checked.
  weapon->Fire(*actor_);
  Done();
}

void RegisterGameLoopTestTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = engine::TypeRegistry::Global();
    registry.SetModule(kTestModule);
    registry.Component<ShootPlayerStep>("Tests.GameLoop.ShootPlayerStep")
        .Base<ScenarioEngine::ScenarioStep>()
        .Field("weapon", &ShootPlayerStep::weapon)
        .Inject(&ShootPlayerStep::Inject);
  });
}

}  // namespace game_loop_test
