#pragma once
// The fixture of the scenario tests: a fresh engine and container, an empty journal, and
// helpers that put steps on objects of their own.

#include <string>

#include "game/injection/injector.h"
#include "tests/game/scenario/scenario_test_types.h"
#include "tests/support/engine_test.h"

namespace scenario_test {

class ScenarioTest : public testing_support::EngineTest {
 protected:
  ScenarioTest() {
    RegisterTestTypes();
    kantrel::Injector::ResetForTesting();
    kantrel::Injector::AddAssemblies({kModule});
    Journal().clear();
  }
  ~ScenarioTest() override { kantrel::Injector::ResetForTesting(); }

  /// A component of type T on a new active object named `name`.
  template <class T>
  T& Add(const std::string& name) {
    return Create(name).AddComponent<T>();
  }
  static std::string AlreadyPlaying(const std::string& name) {
    return "Warning! You are trying to play " + name +
           " scenario but it is already playing. Errors may occur.";
  }
};

}  // namespace scenario_test
