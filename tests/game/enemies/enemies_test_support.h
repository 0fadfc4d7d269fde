#pragma once
// Shared pieces of the actor tests: a small shoot target for bones, and a fixture that builds
// actors from objects made inactive until their components are set, with controllers from
// controller JSON.

#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_controller_loader.h"
#include "engine/core/scene_object.h"
#include "game/weapons/shoot_target.h"
#include "tests/support/engine_test.h"
#include "tests/support/shoot_target_double.h"

namespace enemies_test {

/// A shoot target whose Enabled is the component's enabled flag.
using TestShootTarget = testing_support::ShootTargetDouble;

/// Registers the test types once.
void RegisterTestTypes();

class ActorTest : public testing_support::EngineTest {
 protected:
  ActorTest() { RegisterTestTypes(); }

  /// A root object that stays inactive until Wake (so that fields are set before wake-up).
  engine::SceneObject& CreateInactive(const std::string& name) {
    engine::SceneObject& o = Create(name);
    o.SetActive(false);
    return o;
  }
  static engine::SceneObject& Child(engine::SceneObject& parent, const std::string& name) {
    return parent.GetTransform().AdoptChild(engine::SceneObject::CreateDetached(name));
  }
  /// A controller on `object` playing the controller JSON `json`.
  static engine::AnimationController& Controller(engine::SceneObject& object,
                                                 const std::string& json) {
    auto& c = object.AddComponent<engine::AnimationController>();
    c.SetController(engine::ParseAnimationController(json, object.GetName() + ".json"));
    return c;
  }
  int WarningCount(const std::string& text) const { return log_.Count(text); }
};

}  // namespace enemies_test
