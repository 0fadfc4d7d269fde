// Character joints: a bone held to its parent at the joint and within its swing limit, a joint
// that acts only while one of its bodies is dynamic, and bodies that leave physics in any order
// while held.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>
#include "engine/physics/character_joint.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::CharacterJoint;
using engine::Rigidbody;
using engine::Vec3;

class CharacterJointTest : public PhysicsTest {
 protected:
  // A kinematic shoulder at (0, 2, 0) and an arm half a metre long hanging from it.
  void SetUp() override {
    PhysicsTest::SetUp();
    shoulder_ = &Box("Shoulder", {0, 2, 0}, Vec3(0.2f)).GetSceneObject().AddComponent<Rigidbody>();
    shoulder_->SetKinematic(true);
    arm_ = &Bone("Arm", {0, 1.65f, 0});
  }
  Rigidbody& Bone(const std::string& name, const Vec3& at) {
    auto& body = Box(name, at, {0.1f, 0.5f, 0.1f}).GetSceneObject().AddComponent<Rigidbody>();
    body.SetKinematic(true);
    return body;
  }
  CharacterJoint& Hold(Rigidbody& bone, Rigidbody& to, float swing = 45.0f) {
    auto& joint = bone.GetSceneObject().AddComponent<CharacterJoint>();
    joint.connectedBody = &to;
    joint.anchor = {0, 0.25f, 0};
    joint.swingLimit = swing;
    return joint;
  }
  // The arm's angle from hanging straight down from the shoulder, in degrees.
  float Swing(const Rigidbody& bone) const {
    const Vec3 up = bone.GetRotation() * Vec3{0, 1, 0};
    const Vec3 shoulderUp = shoulder_->GetRotation() * Vec3{0, 1, 0};
    return glm::degrees(std::acos(std::clamp(glm::dot(up, shoulderUp), -1.0f, 1.0f)));
  }

  Rigidbody* shoulder_ = nullptr;
  Rigidbody* arm_ = nullptr;
};

// The shoulder is a heavy body floating free, as a ragdoll's torso is while it falls.
TEST_F(CharacterJointTest, AFlungBoneStaysAtItsJointAndWithinItsSwing) {
  const CharacterJoint& joint = Hold(*arm_, *shoulder_, 30.0f);
  Rigidbody& loose = Bone("Loose", {2, 1.65f, 0});
  shoulder_->SetMass(1000.0f);
  shoulder_->SetUseGravity(false);
  for (Rigidbody* body : {shoulder_, arm_, &loose}) body->SetKinematic(false);
  Steps(1);
  arm_->SetVelocity({4, 0, 0});  // flung sideways, far beyond what the swing allows
  float widest = 0.0f, furthest = 0.0f;
  for (int step = 0; step < 100; ++step) {
    Steps(1);
    widest = std::max(widest, Swing(*arm_));
    furthest =
        std::max(furthest, glm::distance(arm_->GetTransform().TransformPoint(joint.anchor),
                                         shoulder_->GetTransform().TransformPoint({0, -0.1f, 0})));
  }
  EXPECT_LT(furthest, 0.03f);
  EXPECT_LT(widest, 30.0f + 5.0f);
  EXPECT_GT(widest, 20.0f);  // it did swing out to its limit
  // Unheld, the same bone falls.
  EXPECT_LT(loose.GetPosition().y, -2.0f);
}

TEST_F(CharacterJointTest, AJointHoldsOnlyWhileOneOfItsBodiesIsDynamicAndBothTakePart) {
  Hold(*arm_, *shoulder_);
  Steps(1);
  EXPECT_EQ(World().HoldingJointCount(), 0) << "both bodies kinematic";
  arm_->SetKinematic(false);
  Steps(1);
  EXPECT_EQ(World().HoldingJointCount(), 1);
  shoulder_->GetSceneObject().SetActive(false);
  Steps(1);
  EXPECT_EQ(World().HoldingJointCount(), 0) << "the shoulder left physics";
  shoulder_->GetSceneObject().SetActive(true);
  Steps(1);
  EXPECT_EQ(World().HoldingJointCount(), 1);
  arm_->GetSceneObject().GetComponent<CharacterJoint>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(World().HoldingJointCount(), 0) << "the joint is switched off";
}

// A chain of three bones held while its parts are destroyed in every order: the world never
// steps a constraint on a body that is gone (the sanitizer build checks the memory).
TEST_F(CharacterJointTest, BodiesAndJointsLeaveWhileHeldInAnyOrder) {
  for (int order = 0; order < 4; ++order) {
    SCOPED_TRACE(order);
    Rigidbody& upper = Bone("Upper", {0, 1.65f, 0});
    Rigidbody& lower = Bone("Lower", {0, 1.15f, 0});
    Hold(upper, *shoulder_);
    Hold(lower, upper);
    upper.SetKinematic(false);
    lower.SetKinematic(false);
    Steps(2);
    EXPECT_EQ(World().HoldingJointCount(), 2);
    switch (order) {
      case 0:
        Eng().DestroyImmediate(&upper.GetSceneObject());
        break;
      case 1:
        Eng().DestroyImmediate(&lower.GetSceneObject());
        break;
      case 2:
        Eng().DestroyImmediate(&upper);
        break;  // the body alone; its joint stays
      case 3:
        Eng().DestroyImmediate(lower.GetSceneObject().GetComponent<CharacterJoint>());
        break;
    }
    Steps(2);
    EXPECT_LE(World().HoldingJointCount(), 1);
    for (const char* name : {"Upper", "Lower"})
      if (engine::SceneObject* left = Eng().GetActiveScene().FindObject(name))
        Eng().DestroyImmediate(left);
    Steps(1);
    EXPECT_EQ(World().HoldingJointCount(), 0);
  }
}

}  // namespace
}  // namespace physics_test
