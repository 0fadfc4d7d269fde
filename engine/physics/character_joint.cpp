/*
 * Keeps the joint registered with the physics world while enabled, removing it on disable or
 * destruction if world_ is set.
 */
#include "engine/physics/character_joint.h"

#include "engine/physics/physics_world.h"

namespace engine {

CharacterJoint::CharacterJoint() = default;

CharacterJoint::~CharacterJoint() {
  if (world_ != nullptr) world_->Remove(*this);
}

void CharacterJoint::OnEnable() {
  PhysicsWorld::Current().Add(*this);
}

void CharacterJoint::OnDisable() {
  if (world_ != nullptr) world_->Remove(*this);
}

}  // namespace engine
