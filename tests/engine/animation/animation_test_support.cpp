/*
 * Registers the two recorder components with the global type registry, which ties their methods to
 * the names that events use.
 */
#include "tests/engine/animation/animation_test_support.h"

#include <mutex>

#include "engine/reflect/type_registry.h"

namespace animation_test {

void RegisterRecorders() {
  static std::once_flag once;
  // The AnimationTest constructor calls this for each test, but the registry lives as long as the
  // process, so the flag lets the registration run only once.
  std::call_once(once, [] {
    auto& reg = engine::TypeRegistry::Global();
    reg.SetModule("Tests.Animation");
    reg.Component<EventRecorder>("Tests.Animation.EventRecorder")
        .Base<engine::Behaviour>()
        .Method("Ping", &EventRecorder::Ping)
        .Method("Count", &EventRecorder::Count)
        .Method("Flag", &EventRecorder::Flag)
        .Method("Amount", &EventRecorder::Amount)
        .Method("Label", &EventRecorder::Label);
    reg.Component<OtherRecorder>("Tests.Animation.OtherRecorder")
        .Base<engine::Behaviour>()
        .Method("Ping", &OtherRecorder::Ping);
  });
}

}  // namespace animation_test
