/*
 * Makes the smallest concrete level usable by tests: it describes the type to the engine's global
 * registry and builds detached objects carrying one.
 */
#include "tests/game/leveling/test_level.h"

#include <mutex>

#include "engine/reflect/type_registry.h"

namespace leveling_test {

void RegisterTestLevel() {
  static std::once_flag once;
  // The once-flag lets several tests call this freely, since the registry is filled a single time.
  std::call_once(once, [] {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    registry.SetModule("Tests");
    registry.Component<TestLevel>("Tests.Leveling.TestLevel")
        .Base<Velmora::Leveling::ALevel>()
        .Field("levelType", &TestLevel::levelType);
  });
}

std::unique_ptr<engine::SceneObject> MakeLevelTemplate(const std::string& name,
                                                       Velmora::Leveling::LevelType type) {
  auto object = engine::SceneObject::CreateDetached(name);
  object->AddComponent<TestLevel>().levelType = type;
  return object;
}

}  // namespace leveling_test
