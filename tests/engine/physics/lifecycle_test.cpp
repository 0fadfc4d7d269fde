// Registration follows the component lifecycle: colliders and bodies join the world while
// enabled and active, leave when disabled, deactivated or destroyed, in any order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::Rigidbody;
using engine::SceneObject;
using engine::Vec3;

class PhysicsLifecycleTest : public PhysicsTest {
 protected:
  /// A body with two colliders on one object, under a parent with a collider of its own.
  SceneObject& Actor(const std::string& name) {
    SceneObject& parent = At(name, {0, 5, 0});
    parent.AddComponent<engine::BoxCollider>();
    SceneObject& bone = At(name + "Bone", {0, 5, 2});
    bone.GetTransform().SetParent(&parent.GetTransform());
    bone.AddComponent<Rigidbody>();
    bone.AddComponent<engine::SphereCollider>();
    bone.AddComponent<engine::CapsuleCollider>().SetTrigger(true);
    return parent;
  }
};

TEST_F(PhysicsLifecycleTest, CollidersAndBodiesRegisterWhileEnabledAndActive) {
  SceneObject& actor = Actor("A");
  EXPECT_EQ(World().ColliderCount(), 3);
  EXPECT_EQ(World().BodyCount(), 1);
  SceneObject& bone = actor.GetTransform().GetChild(0)->GetSceneObject();
  auto* sphere = bone.GetComponent<engine::SphereCollider>();
  auto* trigger = bone.GetComponent<engine::CapsuleCollider>();
  EXPECT_EQ(sphere->GetAttachedRigidbody(), bone.GetComponent<Rigidbody>());
  EXPECT_EQ(trigger->GetAttachedRigidbody(), bone.GetComponent<Rigidbody>());

  actor.SetActive(false);
  EXPECT_EQ(World().ColliderCount(), 0);
  EXPECT_EQ(World().BodyCount(), 0);
  EXPECT_FALSE(sphere->IsRegistered());
  actor.SetActive(true);
  EXPECT_EQ(World().ColliderCount(), 3);
  EXPECT_EQ(World().BodyCount(), 1);

  // Without its body the bone's colliders are static.
  Eng().DestroyImmediate(bone.GetComponent<Rigidbody>());
  EXPECT_EQ(World().BodyCount(), 0);
  EXPECT_EQ(sphere->GetAttachedRigidbody(), nullptr);
  Steps(10);
  EXPECT_FLOAT_EQ(bone.GetTransform().GetPosition().y, 5.0f);
}

// Destroying in every order (parents with physics children, a body before or after its
// colliders, objects in contact with triggers) must leave no dangling record: the world keeps
// stepping and casting cleanly.
TEST_F(PhysicsLifecycleTest, ObjectsMayDieInAnyOrder) {
  const std::vector<std::string> orders = {"parent first", "bone first", "body first",
                                           "colliders first", "end of frame"};
  for (const std::string& order : orders) {
    SCOPED_TRACE(order);
    SceneObject& actor = Actor("Actor");
    SceneObject& bone = actor.GetTransform().GetChild(0)->GetSceneObject();
    auto& zone = Box("Zone", {0, 5, 2}, Vec3(3.0f));
    zone.SetTrigger(true);
    auto solidHit = [] {
      return engine::Physics::Raycast({0, 5, -10}, {0, 0, 1}, 100.0f,
                                      engine::LayerMask::Everything(),
                                      engine::QueryTriggerInteraction::Ignore);
    };
    Steps(2);
    ASSERT_GT(World().TriggerContactCount(), 0);
    ASSERT_TRUE(solidHit());

    const bool zoneGoes = order == "end of frame";
    if (order == "parent first") {
      Eng().DestroyImmediate(&actor);
    } else if (order == "bone first") {
      Eng().DestroyImmediate(&bone);
      Steps(1);
      Eng().DestroyImmediate(&actor);
    } else if (order == "body first") {
      Eng().DestroyImmediate(bone.GetComponent<Rigidbody>());
      Steps(1);
      Eng().DestroyImmediate(&actor);
    } else if (order == "colliders first") {
      Eng().DestroyImmediate(bone.GetComponent<engine::SphereCollider>());
      Eng().DestroyImmediate(bone.GetComponent<engine::CapsuleCollider>());
      Steps(1);
      Eng().DestroyImmediate(&actor);
    } else {
      engine::Destroy(&zone.GetSceneObject());
      engine::Destroy(&bone);
      engine::Destroy(&actor);
      Frames(1);
    }
    Steps(2);
    EXPECT_EQ(World().BodyCount(), 0);
    EXPECT_FALSE(solidHit());
    EXPECT_EQ(World().TriggerContactCount(), 0);
    EXPECT_EQ(World().ColliderCount(), zoneGoes ? 0 : 1);
    if (!zoneGoes) Eng().DestroyImmediate(&zone.GetSceneObject());
  }
}

// A registered collider whose object is taken out of the scene without lifecycle calls and
// outlives the engine: the world's end must leave it safe to free.
TEST_F(PhysicsLifecycleTest, CollidersOutlivingTheirWorldAreSafe) {
  SceneObject& actor = Actor("Doomed");
  Steps(2);
  SceneObject& bone = actor.GetTransform().GetChild(0)->GetSceneObject();
  std::unique_ptr<SceneObject> kept = actor.GetTransform().ReleaseChild(bone.GetTransform());
  ASSERT_TRUE(kept->GetComponent<engine::SphereCollider>()->IsRegistered());
  Steps(2);
  engine_.reset();  // the scene dies, then the world
  EXPECT_FALSE(kept->GetComponent<engine::SphereCollider>()->IsRegistered());
  EXPECT_FALSE(kept->GetComponent<Rigidbody>()->IsRegistered());
  kept.reset();

  engine_ = std::make_unique<engine::Engine>();
  Box("Fresh", {0, 0, 0});
  EXPECT_EQ(World().ColliderCount(), 1);
  EXPECT_TRUE(engine::Physics::Raycast({0, 0, -5}, {0, 0, 1}));
}

}  // namespace
}  // namespace physics_test
