#pragma once
// The fixture of the container's tests: a fresh engine, a container back at its process-start
// state with the test module added, and an empty journal.

#include "game/injection/injector.h"
#include "tests/game/injection/injection_test_types.h"
#include "tests/support/engine_test.h"

namespace injection_test {

class InjectionTest : public testing_support::EngineTest {
 protected:
  InjectionTest() {
    RegisterTestTypes();
    kantrel::Injector::ResetForTesting();
    kantrel::Injector::AddAssemblies({kModule});
    Journal().clear();
  }
  ~InjectionTest() override { kantrel::Injector::ResetForTesting(); }

  /// A root object made inactive before any component is added.
  engine::SceneObject& CreateInactive(const std::string& name) {
    engine::SceneObject& o = Create(name);
    o.SetActive(false);
    return o;
  }
  /// A new child of `parent` (inactive in the hierarchy when the parent is).
  engine::SceneObject& CreateChild(engine::SceneObject& parent, const std::string& name) {
    return parent.GetTransform().AdoptChild(engine::SceneObject::CreateDetached(name));
  }
  /// The scene pass over the test scene.
  void Pass() { kantrel::Injector::InjectAll(ActiveScene()); }
  int ErrorCount(const std::string& text) const { return log_.Count(text); }
};

}  // namespace injection_test
