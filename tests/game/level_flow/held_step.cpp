/*
 * Describes HeldStep to the type registry; fixtures can call the function for each test, because
 * the once flag lets just the first call through to the registration.
 */
#include "tests/game/level_flow/held_step.h"

#include <mutex>

#include "engine/reflect/type_registry.h"

namespace level_flow_test {

void RegisterHeldStep() {
  static std::once_flag once;
  std::call_once(once, [] {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    registry.SetModule("Tests.LevelFlow");
    registry.Component<HeldStep>("Tests.LevelFlow.HeldStep")
        .Base<ScenarioEngine::ScenarioStep>()
        .Field("onPlay", &HeldStep::onPlay)
        .Method("Release", &HeldStep::Release);
  });
}

}  // namespace level_flow_test
