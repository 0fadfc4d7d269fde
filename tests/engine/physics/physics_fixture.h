#pragma once
// Shared fixture of the physics tests: an engine with an empty scene and helpers that build
// objects with colliders and bodies, and step the engine one physics step (0.02 s) at a time.

#include <string>

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/engine_test.h"

namespace physics_test {

class PhysicsTest : public testing_support::EngineTest {
 protected:
  static constexpr float kStep = 0.02f;

  engine::SceneObject& At(const std::string& name, const engine::Vec3& position) {
    engine::SceneObject& o = Create(name);
    o.GetTransform().SetPosition(position);
    return o;
  }
  engine::BoxCollider& Box(const std::string& name, const engine::Vec3& position,
                           const engine::Vec3& size = engine::Vec3(1.0f)) {
    auto& box = At(name, position).AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    return box;
  }
  engine::SphereCollider& Sphere(const std::string& name, const engine::Vec3& position,
                                 float radius = 0.5f) {
    auto& sphere = At(name, position).AddComponent<engine::SphereCollider>();
    sphere.SetRadius(radius);
    return sphere;
  }
  /// Runs `count` frames of exactly one physics step each.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Eng().Step(kStep);
  }
  engine::PhysicsWorld& World() { return Eng().GetSystem<engine::PhysicsWorld>(); }
  static int Layer(const char* name) { return engine::Physics::NameToLayer(name); }
};

}  // namespace physics_test
