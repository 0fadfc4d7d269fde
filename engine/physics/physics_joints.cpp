// The physics world's joints: a CharacterJoint becomes a Bullet six-degree constraint while both
// of its bodies are in the world and at least one of them is dynamic. Between two kinematic
// bodies a constraint would have nothing to move, so it only exists while it can act; the frames
// are taken from the bodies' poses at the moment it starts holding, which makes that pose its
// rest pose, and kept until it can hold no more.

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/physics_slots.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;

// The registered, in-world body slot of a rigid body, or null.
BodySlot* InWorld(Rigidbody* body, BodySlot* slot) {
  if (body == nullptr || slot == nullptr || !slot->inWorld) return nullptr;
  return slot;
}

}  // namespace

void PhysicsWorld::Add(CharacterJoint& joint) {
  if (joint.world_ != nullptr) return;
  auto slot = std::make_unique<JointSlot>();
  slot->joint = &joint;
  joint.world_ = this;
  joints_.push_back(std::move(slot));
  jointsDirty_ = true;
}

void PhysicsWorld::Remove(CharacterJoint& joint) {
  auto it = std::find_if(joints_.begin(), joints_.end(),
                         [&](const auto& slot) { return slot->joint == &joint; });
  joint.world_ = nullptr;
  if (it == joints_.end()) return;
  if ((*it)->constraint) world_->removeConstraint((*it)->constraint.get());
  joints_.erase(it);
  jointsDirty_ = true;
}

int PhysicsWorld::HoldingJointCount() const {
  return static_cast<int>(std::count_if(joints_.begin(), joints_.end(), [](const auto& slot) {
    return slot->constraint != nullptr;
  }));
}

void PhysicsWorld::DropJointsOf(BodySlot& body) {
  jointsDirty_ = true;  // the body leaves the Bullet world
  for (auto& slot : joints_) {
    if (!slot->constraint || (slot->own != &body && slot->connected != &body)) continue;
    world_->removeConstraint(slot->constraint.get());
    slot->constraint.reset();
    slot->own = slot->connected = nullptr;
  }
}

void PhysicsWorld::ReleaseJoints() {
  for (auto& slot : joints_) {
    if (slot->constraint) world_->removeConstraint(slot->constraint.get());
    slot->joint->world_ = nullptr;
  }
  joints_.clear();
}

void PhysicsWorld::SyncJoints() {
  // Whether a joint can hold changes only when a body enters or leaves the Bullet world (a
  // kinematic switch rebuilds the body) or a joint comes or goes.
  if (!jointsDirty_) return;
  jointsDirty_ = false;
  for (auto& slot : joints_) {
    CharacterJoint& joint = *slot->joint;
    Rigidbody* ownBody = joint.GetSceneObject().GetComponent<Rigidbody>();
    Rigidbody* otherBody = joint.connectedBody.Get();
    BodySlot* own = ownBody != nullptr ? InWorld(ownBody, ownBody->slot_) : nullptr;
    BodySlot* other = otherBody != nullptr ? InWorld(otherBody, otherBody->slot_) : nullptr;
    const bool canHold = own != nullptr && other != nullptr && own != other &&
                         !(ownBody->IsKinematic() && otherBody->IsKinematic());
    if (slot->constraint && (!canHold || own != slot->own || other != slot->connected)) {
      world_->removeConstraint(slot->constraint.get());
      slot->constraint.reset();
      slot->own = slot->connected = nullptr;
    }
    if (!canHold) slot->framed = false;  // the next hold starts from the poses it finds
    if (!canHold || slot->constraint) continue;

    btRigidBody& a = *own->body;
    btRigidBody& b = *other->body;
    if (!slot->framed) {
      // The joint's frame in the world: at the anchor, its X axis along the bone's axis (the
      // axis the bone twists about).
      const Transform& t = joint.GetTransform();
      const Vec3 pivot = t.TransformPoint(joint.anchor);
      Vec3 axis = math::SafeNormalize(t.TransformDirection(joint.axis));
      if (axis == Vec3{0.0f}) axis = t.TransformDirection(Vec3{0.0f, 1.0f, 0.0f});
      const btTransform frame(shortestArcQuat(btVector3(1, 0, 0), ToBt(axis)), ToBt(pivot));
      slot->frameInOwn = a.getWorldTransform().inverse() * frame;
      slot->frameInConnected = b.getWorldTransform().inverse() * frame;
      slot->framed = true;
    }
    // A six-degree joint with its three moves locked and its three turns limited: stiffer under
    // a hard push than Bullet's cone-twist joint, whose limits give way at a few metres a second.
    auto constraint = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, slot->frameInOwn,
                                                                       slot->frameInConnected);
    // Past a quarter turn the middle angle of the limits' Euler angles would flip; keep short of
    // it.
    const float swing = std::clamp(joint.swingLimit, 0.0f, 85.0f) * kDegrees;
    const float twist = std::clamp(joint.twistLimit, 0.0f, 180.0f) * kDegrees;
    constraint->setLinearLowerLimit(btVector3(0, 0, 0));
    constraint->setLinearUpperLimit(btVector3(0, 0, 0));
    constraint->setAngularLowerLimit(btVector3(-twist, -swing, -swing));
    constraint->setAngularUpperLimit(btVector3(twist, swing, swing));
    // Limits corrected almost at once: at the physics step's 50 steps a second Bullet's usual
    // fifth per step lets a flung limb overshoot its limit by a third of it every swing.
    for (int dof = 0; dof < 6; ++dof) constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.9f, dof);
    // The linked bodies overlap at the joint; letting them collide would push them apart.
    world_->addConstraint(constraint.get(), true);
    slot->constraint = std::move(constraint);
    slot->own = own;
    slot->connected = other;
  }
}

}  // namespace engine
