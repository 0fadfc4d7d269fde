#pragma once
// Shared pieces of the animation tests: a receiver of animation events that records every call,
// and a helper that builds a controller object from controller JSON.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_controller_loader.h"
#include "engine/core/component.h"
#include "tests/support/engine_test.h"

namespace animation_test {

/// Records "<method>(<argument>)" for every event it receives, in order.
class EventRecorder : public engine::Behaviour {
 public:
  std::vector<std::string> calls;
  std::function<void()> onPing;

  void Ping() {
    calls.push_back("Ping()");
    if (onPing) onPing();
  }
  void Count(int n) { calls.push_back("Count(" + std::to_string(n) + ")"); }
  void Flag(bool b) { calls.push_back(std::string("Flag(") + (b ? "true" : "false") + ")"); }
  void Amount(float f) { calls.push_back("Amount(" + std::to_string(f) + ")"); }
  void Label(std::string s) { calls.push_back("Label(" + s + ")"); }
};

/// A second receiver type with a method of the same name, to show that events reach every
/// component that has one.
class OtherRecorder : public engine::Behaviour {
 public:
  int pings = 0;
  void Ping() { ++pings; }
};

/// Registers the recorders once (module "Tests.Animation").
void RegisterRecorders();

class AnimationTest : public testing_support::EngineTest {
 protected:
  AnimationTest() { RegisterRecorders(); }

  /// An object with a controller playing the controller JSON `json`.
  engine::AnimationController& MakeController(const std::string& json,
                                              const std::string& name = "Actor") {
    engine::SceneObject& object = Create(name);
    auto& controller = object.AddComponent<engine::AnimationController>();
    controller.SetController(engine::ParseAnimationController(json, name + ".json"));
    return controller;
  }

  static std::string StateOf(const engine::AnimationController& c, int layer = 0) {
    return c.GetCurrentStateInfo(layer).name;
  }
};

}  // namespace animation_test
