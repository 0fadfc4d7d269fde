#include "tests/game/enemies/enemies_test_support.h"

#include <mutex>

#include "engine/reflect/type_registry.h"

namespace enemies_test {

void RegisterTestTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = engine::TypeRegistry::Global();
    registry.SetModule("Tests.Enemies");
    registry.Component<TestShootTarget>("Tests.Enemies.TestShootTarget").Base<engine::Behaviour>();
  });
}

}  // namespace enemies_test
