/*
 * Holds the journal shared by the probes and registers the test components. The journal lives as
 * long as the process and nothing here clears it, so a test comparing its lines should empty it
 * first.
 */
#include "tests/support/probe.h"

#include <mutex>

#include "engine/reflect/type_registry.h"
#include "tests/support/shoot_target_double.h"

namespace testing_support {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

void RegisterTestTypes() {
  // Many tests may call this, but the global registry takes the types once.
  static std::once_flag once;
  std::call_once(once, [] {
    auto& registry = engine::TypeRegistry::Global();
    registry.SetModule("Tests");
    registry.Component<Probe>("Tests.Probe").Base<engine::Behaviour>();
    registry.Component<EarlyProbe>("Tests.EarlyProbe").Base<Probe>();
    registry.Component<ShootTargetDouble>("Tests.ShootTarget")
        .Base<engine::Behaviour>()
        .Field("emitHitMarker", &ShootTargetDouble::emitHitMarker)
        .Field("accept", &ShootTargetDouble::accept)
        .Field("aim", &ShootTargetDouble::aim);
  });
}

}  // namespace testing_support
