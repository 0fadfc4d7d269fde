#include "tests/support/probe.h"

#include <mutex>

#include "engine/reflect/type_registry.h"

namespace testing_support {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void RegisterTestTypes() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = engine::TypeRegistry::Global();
    registry.SetModule("Tests");
    registry.Component<Probe>("Tests.Probe").Base<engine::Behaviour>();
    registry.Component<EarlyProbe>("Tests.EarlyProbe").Base<Probe>();
  });
}

}  // namespace testing_support
