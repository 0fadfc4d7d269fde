// Rigid bodies: gravity, dynamic bodies moving their transforms, kinematic bodies following
// theirs, kinematic switching, force modes and explosion forces.

#include <gtest/gtest.h>

#include "tests/support/expect_near.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::Rigidbody;
using engine::Vec3;

class RigidbodyTest : public PhysicsTest {
 protected:
  Rigidbody& Body(const std::string& name, const Vec3& position, bool gravity = true) {
    Rigidbody& body = At(name, position).AddComponent<Rigidbody>();
    body.SetUseGravity(gravity);
    return body;
  }
};

using testing_support::ExpectNear;

TEST_F(RigidbodyTest, ADynamicBodyFallsUnderGravityAndMovesItsTransform) {
  Rigidbody& falling = Body("Falling", {0, 10, 0});
  Rigidbody& floating = Body("Floating", {5, 10, 0}, false);
  Steps(50);  // one second
  EXPECT_NEAR(falling.GetVelocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(falling.GetTransform().GetPosition().y, 10.0f - 0.5f * 9.81f, 0.1f);
  EXPECT_FLOAT_EQ(falling.GetTransform().GetPosition().x, 0.0f);
  ExpectNear(floating.GetTransform().GetPosition(), {5, 10, 0}, 1e-6f);

  // Gravity is a setting of the world too.
  engine::Physics::SetGravity({0, 0, 0});
  const Vec3 before = falling.GetVelocity();
  Steps(5);
  ExpectNear(falling.GetVelocity(), before, 1e-4f);
}

TEST_F(RigidbodyTest, ABodyComesToRestOnAStaticCollider) {
  Box("Floor", {0, 0, 0}, {10, 1, 10});  // top at y = 0.5
  Rigidbody& ball = Body("Ball", {0, 3, 0});
  auto& sphere = ball.GetSceneObject().AddComponent<engine::SphereCollider>();
  EXPECT_EQ(sphere.GetAttachedRigidbody(), &ball);
  Steps(150);
  EXPECT_NEAR(ball.GetTransform().GetPosition().y, 1.0f, 0.05f);
  EXPECT_NEAR(glm::length(ball.GetVelocity()), 0.0f, 0.05f);
  // Ray casts see the body's collider where the body came to rest.
  auto hit = engine::Physics::Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &sphere);
  EXPECT_EQ(hit->GetRigidbody(), &ball);
  EXPECT_NEAR(hit->distance, 8.5f, 0.05f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndIgnoresForces) {
  Rigidbody& body = Body("Lift", {0, 0, 0});
  body.SetKinematic(true);
  body.GetSceneObject().AddComponent<engine::BoxCollider>();
  body.AddForce({0, 1000, 0}, ForceMode::Impulse);
  Steps(10);
  ExpectNear(body.GetTransform().GetPosition(), {0, 0, 0}, 1e-6f);

  // Moved by code one unit per step: the body goes along at 50 units per second.
  for (int i = 1; i <= 3; ++i) {
    body.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
    Steps(1);
  }
  ExpectNear(body.GetVelocity(), {50, 0, 0}, 1e-2f);
  ExpectNear(body.GetTransform().GetPosition(), {3, 0, 0}, 1e-6f);

  body.MovePosition({4, 0, 0});
  EXPECT_NEAR(engine::Physics::Raycast({4, 5, 0}, {0, -1, 0})->distance, 4.5f, 1e-5f);
}

TEST_F(RigidbodyTest, AMovingKinematicBodyPushesADynamicOne) {
  Rigidbody& pusher = Body("Pusher", {0, 0, 0});
  pusher.SetKinematic(true);
  pusher.GetSceneObject().AddComponent<engine::BoxCollider>();
  Rigidbody& crate = Body("Crate", {2, 0, 0}, false);
  crate.GetSceneObject().AddComponent<engine::BoxCollider>();
  for (int i = 1; i <= 40; ++i) {
    pusher.GetTransform().SetPosition({0.05f * static_cast<float>(i), 0, 0});
    Steps(1);
  }
  EXPECT_GT(crate.GetTransform().GetPosition().x, 2.5f);
  EXPECT_GT(crate.GetVelocity().x, 1.0f);
}

TEST_F(RigidbodyTest, KinematicSwitchingTakesEffectAtTheNextStep) {
  Rigidbody& body = Body("Bone", {0, 10, 0});
  Steps(10);
  EXPECT_LT(body.GetVelocity().y, -1.0f);

  body.SetKinematic(true);
  const Vec3 held = body.GetTransform().GetPosition();
  Steps(1);
  ExpectNear(body.GetTransform().GetPosition(), held, 1e-6f);
  Steps(10);
  ExpectNear(body.GetTransform().GetPosition(), held, 1e-6f);
  ExpectNear(body.GetVelocity(), {0, 0, 0}, 1e-6f);

  // Back to dynamic: it starts from rest and falls again.
  body.SetKinematic(false);
  Steps(1);
  EXPECT_NEAR(body.GetVelocity().y, -9.81f * kStep, 1e-4f);
  EXPECT_LT(body.GetTransform().GetPosition().y, held.y);

  // A body switched to kinematic before it ever stepped stays where its transform is.
  Rigidbody& other = Body("Other", {3, 10, 0});
  other.SetKinematic(true);
  Steps(5);
  ExpectNear(other.GetTransform().GetPosition(), {3, 10, 0}, 1e-6f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheyShould) {
  struct Case {
    ForceMode mode;
    Vec3 vector;
    bool instant;
  };
  // Mass 2, one step of 0.02 s: each case ends at 1 unit per second along +X.
  const std::vector<Case> cases = {
      {ForceMode::Force, {100, 0, 0}, false},
      {ForceMode::Acceleration, {50, 0, 0}, false},
      {ForceMode::Impulse, {2, 0, 0}, true},
      {ForceMode::VelocityChange, {1, 0, 0}, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)));
    Rigidbody& body = Body("Body" + std::to_string(index++), {0, 0, 0}, false);
    body.SetMass(2.0f);
    body.AddForce(c.vector, c.mode);
    EXPECT_NEAR(body.GetVelocity().x, c.instant ? 1.0f : 0.0f, 1e-5f);
    Steps(1);
    ExpectNear(body.GetVelocity(), {1, 0, 0}, 1e-4f);
    Steps(1);  // continuous forces last one step only
    ExpectNear(body.GetVelocity(), {1, 0, 0}, 1e-4f);
    Eng().DestroyImmediate(&body.GetSceneObject());
  }
}

TEST_F(RigidbodyTest, DragSlowsABodyDown) {
  Rigidbody& body = Body("Sliding", {0, 0, 0}, false);
  body.SetDrag(1.0f);
  body.SetVelocity({10, 0, 0});
  Steps(50);
  EXPECT_NEAR(body.GetVelocity().x, 10.0f * std::pow(0.98f, 50.0f), 0.05f);
}

TEST_F(RigidbodyTest, ExplosionForcePushesAwayFromTheCentreAndFallsOffToTheRadius) {
  struct Case {
    const char* label;
    Vec3 position;
    float radius;
    float upwards;
    ForceMode mode;
    Vec3 expected;
  };
  const float s = 6.0f / std::sqrt(2.0f);
  const Vec3 lowered = glm::normalize(Vec3(1, 0.05f, 0)) * 6.0f;
  const Vec3 raised = glm::normalize(Vec3(1, -0.05f, 0)) * 6.0f;
  // Strength 8 at the origin.
  const std::vector<Case> cases = {
      {"quarter of the radius", {1, 0, 0}, 4, 0, ForceMode::VelocityChange, {6, 0, 0}},
      {"three quarters", {3, 0, 0}, 4, 0, ForceMode::VelocityChange, {2, 0, 0}},
      {"behind", {0, 0, -2}, 4, 0, ForceMode::VelocityChange, {0, 0, -4}},
      {"at the radius", {4, 0, 0}, 4, 0, ForceMode::VelocityChange, {0, 0, 0}},
      {"beyond the radius", {5, 0, 0}, 4, 0, ForceMode::VelocityChange, {0, 0, 0}},
      {"lifted", {1, 0, 0}, 4, 1, ForceMode::VelocityChange, {s, s, 0}},
      {"small upward modifier", {1, 0, 0}, 4, 0.05f, ForceMode::VelocityChange, lowered},
      {"negative upward modifier", {1, 0, 0}, 4, -0.05f, ForceMode::VelocityChange, raised},
      {"no radius, no fall-off", {2, 0, 0}, 0, 0, ForceMode::VelocityChange, {8, 0, 0}},
      {"impulse on mass 2", {1, 0, 0}, 4, 0, ForceMode::Impulse, {3, 0, 0}},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Rigidbody& body = Body("Piece" + std::to_string(index++), c.position, false);
    body.SetMass(2.0f);
    body.AddExplosionForce(8.0f, {0, 0, 0}, c.radius, c.upwards, c.mode);
    ExpectNear(body.GetVelocity(), c.expected, 1e-4f);
    Eng().DestroyImmediate(&body.GetSceneObject());
  }
  // A kinematic body is not pushed.
  Rigidbody& fixed = Body("Fixed", {1, 0, 0}, false);
  fixed.SetKinematic(true);
  fixed.AddExplosionForce(8.0f, {0, 0, 0}, 4.0f, 0.0f, ForceMode::VelocityChange);
  ExpectNear(fixed.GetVelocity(), {0, 0, 0}, 1e-6f);
}

// Bones of a ragdoll are bodies parented to each other: each must end up where its own body
// is, which needs parents written before children.
TEST_F(RigidbodyTest, NestedDynamicBodiesEachWriteTheirOwnPose) {
  engine::SceneObject& root = At("Hip", {0, 10, 0});
  engine::SceneObject& child = At("Spine", {0, 11, 0});
  child.GetTransform().SetParent(&root.GetTransform());
  engine::SceneObject& grandchild = At("Head", {0, 12, 0});
  grandchild.GetTransform().SetParent(&child.GetTransform());
  // Children's bodies registered first, so that registration order is not the safe order.
  grandchild.AddComponent<Rigidbody>();
  child.AddComponent<Rigidbody>();
  root.AddComponent<Rigidbody>();
  Steps(25);
  const float hip = root.GetTransform().GetPosition().y;
  EXPECT_LT(hip, 9.0f);
  EXPECT_NEAR(child.GetTransform().GetPosition().y - hip, 1.0f, 1e-3f);
  EXPECT_NEAR(grandchild.GetTransform().GetPosition().y - hip, 2.0f, 1e-3f);
}

// A body lying asleep under a body that keeps moving (a bone on the ground under a falling
// actor's root) stays where it lies and asleep: it is not carried along by its parent's moves.
TEST_F(RigidbodyTest, ASleepingBodyUnderAMovingOneStaysWhereItLiesAndAsleep) {
  Box("Floor", {0, 0, 0}, {10, 1, 10});  // top at y = 0.5
  engine::SceneObject& root = At("Root", {0, 3, 0});
  Rigidbody& falling = root.AddComponent<Rigidbody>();  // no collider: falls for ever
  engine::SceneObject& bone = At("Bone", {0, 1.5f, 0});
  bone.GetTransform().SetParent(&root.GetTransform());
  bone.AddComponent<engine::BoxCollider>();
  Rigidbody& lying = bone.AddComponent<Rigidbody>();
  lying.SetSleepThresholds(0.5f, 0.5f);
  Steps(200);
  ASSERT_TRUE(lying.IsSleeping());
  ASSERT_FALSE(falling.IsSleeping());
  const Vec3 rest = bone.GetTransform().GetPosition();
  EXPECT_NEAR(rest.y, 1.0f, 0.05f);
  Steps(50);
  EXPECT_LT(root.GetTransform().GetPosition().y, -20.0f);
  EXPECT_TRUE(lying.IsSleeping());
  ExpectNear(bone.GetTransform().GetPosition(), rest, 1e-3f);
}

// A disabled body leaves the simulation: its collider stands as a static one until the body is
// enabled again, where the transform is then.
TEST_F(RigidbodyTest, ADisabledBodyIsOutOfTheSimulationUntilEnabled) {
  Rigidbody& body = Body("Ball", {0, 3, 0});
  body.GetSceneObject().AddComponent<engine::SphereCollider>();
  body.SetEnabled(false);
  EXPECT_FALSE(body.IsRegistered());
  Steps(25);
  EXPECT_EQ(body.GetTransform().GetPosition().y, 3.0f);
  body.GetTransform().SetPosition({0, 5, 0});
  body.SetEnabled(true);
  EXPECT_TRUE(body.IsRegistered());
  Steps(25);
  EXPECT_LT(body.GetTransform().GetPosition().y, 5.0f);
}

// A collider on a child of a body's object (a weapon held by a bone) rides along with the body
// and never pushes it, though the two overlap.
TEST_F(RigidbodyTest, CollidersBelowABodyMoveWithItWithoutPushingIt) {
  Rigidbody& bone = Body("Bone", {0, 10, 0});
  bone.GetSceneObject().AddComponent<engine::SphereCollider>();
  engine::SceneObject& held = At("Held", {0, 10.3f, 0});
  held.GetTransform().SetParent(&bone.GetTransform());
  held.AddComponent<engine::BoxCollider>();
  Steps(25);
  ExpectNear(bone.GetVelocity(), {0, -9.81f * 0.5f, 0}, 1e-3f);
  EXPECT_FLOAT_EQ(bone.GetTransform().GetPosition().x, 0.0f);
  const float y = bone.GetTransform().GetPosition().y;
  // The ray meets the held box's top face where the body has carried it.
  auto hit = engine::Physics::Raycast({0, 20, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->GetName(), "Held");
  EXPECT_NEAR(hit->distance, 20.0f - (y + 0.8f), 1e-4f);
}

TEST_F(RigidbodyTest, MovingADynamicBodysTransformPlacesTheBodyThere) {
  Rigidbody& body = Body("Thrown", {0, 0, 0});
  Steps(10);
  const float speed = body.GetVelocity().y;
  body.GetTransform().SetPosition({0, 20, 0});
  Steps(1);
  EXPECT_NEAR(body.GetTransform().GetPosition().y, 20.0f + (speed - 9.81f * kStep) * kStep, 1e-3f);
  EXPECT_NEAR(body.GetVelocity().y, speed - 9.81f * kStep, 1e-3f);
}

// Replays must match: the same scene stepped the same way ends in bit-identical poses, whatever
// addresses the objects got. The second run is built in a fresh engine after unrelated objects
// so that its allocations differ.
TEST_F(RigidbodyTest, TheSameSceneSimulatesIdentically) {
  auto run = [this](int padding) {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>();
    std::vector<std::unique_ptr<engine::SceneObject>> spacers;
    for (int i = 0; i < padding; ++i) spacers.push_back(engine::SceneObject::CreateDetached("x"));
    Box("Floor", {0, 0, 0}, {20, 1, 20});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
      auto& box = Box("Crate" + std::to_string(i),
                      {0.3f * static_cast<float>(i % 3), 1.5f + 1.1f * static_cast<float>(i),
                       0.2f * static_cast<float>(i % 4)});
      box.GetTransform().SetEulerAngles({7.0f * static_cast<float>(i), 11.0f, 0});
      bodies.push_back(&box.GetSceneObject().AddComponent<Rigidbody>());
    }
    bodies[3]->SetKinematic(true);
    Steps(120);
    bodies[3]->SetKinematic(false);
    bodies[5]->AddExplosionForce(30.0f, {0, 1, 0}, 10.0f, 1.0f, ForceMode::Impulse);
    Steps(60);
    std::vector<float> poses;
    for (Rigidbody* b : bodies) {
      const Vec3 p = b->GetTransform().GetPosition();
      const engine::Quat q = b->GetTransform().GetRotation();
      poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return poses;
  };
  const std::vector<float> first = run(0);
  const std::vector<float> second = run(37);
  EXPECT_EQ(first, second);
  // The crates did pile up and move.
  EXPECT_NE(first[1], 1.5f);
}

}  // namespace
}  // namespace physics_test
