/*
 * Connects a component's settings and calls to its Bullet body. Setters store the value first, so
 * it holds without a world, and then have the world apply it if there is one. Velocities, forces
 * and torques go straight to the Bullet body and are dropped when there is none or the body is
 * kinematic. Poses are read from and written to the object's transform instead. Nothing here
 * assigns world_, slot_ or body_; that is left to PhysicsWorld, a friend of the class.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody::Rigidbody() = default;

// A body can be destroyed while still registered, and the world would then keep a dangling
// pointer.
Rigidbody::~Rigidbody() {
  if (world_ != nullptr) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Current().Add(*this);
}

// Removal goes through world_, the world the body is in, not through PhysicsWorld::Current(),
// which may differ by now.
void Rigidbody::OnDisable() {
  if (world_ != nullptr) world_->Remove(*this);
}

void Rigidbody::OnLayerChanged() {
  if (world_ != nullptr) world_->Rebuild(GetSceneObject());
}

void Rigidbody::SetMass(float mass) {
  // Bullet takes a mass of zero to mean a static body, so 0 or -5 becomes 1e-7 and the body stays
  // dynamic.
  mass_ = std::max(mass, 1.0e-7f);
  if (world_ != nullptr) world_->ApplyBodySettings(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  // Past this point world_ is used without a check, so world_ and body_ must be set and cleared
  // together. The flag is stored before Rebuild so that the rebuild can see the new mode.
  if (body_ == nullptr) return;
  // Either way the body starts the new mode at rest.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->clearForces();
  world_->Rebuild(GetSceneObject());
}

void Rigidbody::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  if (world_ != nullptr) world_->ApplyBodySettings(*this);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (world_ != nullptr) world_->ApplyBodySettings(*this);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  angularDrag_ = std::max(angularDrag, 0.0f);
  if (world_ != nullptr) world_->ApplyBodySettings(*this);
}

void Rigidbody::SetSleepThresholds(float speed, float angularSpeed) {
  sleepThreshold_ = std::max(speed, 0.0f);
  angularSleepThreshold_ = std::max(angularSpeed, 0.0f);
  if (world_ != nullptr) world_->ApplyBodySettings(*this);
}

Vec3 Rigidbody::GetVelocity() const {
  return body_ != nullptr ? FromBt(body_->getLinearVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  if (body_ == nullptr || isKinematic_) return;
  body_->setLinearVelocity(ToBt(velocity));
  // A sleeping body is not integrated, so without waking it the new velocity would have no effect.
  body_->activate(true);
}

Vec3 Rigidbody::GetAngularVelocity() const {
  return body_ != nullptr ? FromBt(body_->getAngularVelocity()) : Vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
  if (body_ == nullptr || isKinematic_) return;
  body_->setAngularVelocity(ToBt(velocity));
  body_->activate(true);
}

// Has no null check of its own; AddForce tests body_ before calling it.
void Rigidbody::ApplyVelocityChange(const Vec3& dv) {
  body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(dv));
}

// Forces gather in Bullet until the next step, while the last two modes change velocity at once.
// For a push of 10 on a mass of 2 with a step of 0.02, drag aside, the speed gained is 0.1 for
// Force, 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (body_ == nullptr || isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      body_->applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      ApplyVelocityChange(force);
      break;
  }
  body_->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (body_ == nullptr || isKinematic_) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // An angular acceleration whatever the inertia: torque = I * alpha.
      body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + t);
      break;
  }
  body_->activate(true);
}

// Distance is measured from the true centre but direction from the lowered one. With Y up, the
// centre at the origin, the body at (3,0,0), radius 6, modifier 4 and strength 10, the fall-off is
// 0.5, the direction (0.6,0.8,0) and the push (3,4,0).
void Rigidbody::AddExplosionForce(float strength, const Vec3& center, float radius,
                                  float upwardsModifier, ForceMode mode) {
  if (body_ == nullptr || isKinematic_) return;
  const Vec3 position = GetPosition();
  const float distance = glm::length(position - center);
  float falloff = 1.0f;
  if (radius > 0.0f) {
    // Returning here, instead of adding a zero force, also leaves a sleeping body asleep.
    if (distance >= radius) return;
    falloff = 1.0f - distance / radius;
  }
  const Vec3 source = center - math::Up() * upwardsModifier;
  Vec3 direction = math::SafeNormalize(position - source);
  // A body right at the lowered centre has no direction away from it, so it is pushed straight up.
  if (direction == Vec3(0.0f)) direction = math::Up();
  AddForce(direction * (strength * falloff), mode);
}

Vec3 Rigidbody::GetPosition() const {
  return GetTransform().GetPosition();
}

Quat Rigidbody::GetRotation() const {
  return GetTransform().GetRotation();
}

void Rigidbody::MovePosition(const Vec3& position) {
  // The transform leads: the world reads it before the next query or step (a kinematic body
  // then moves there with the matching velocity, a dynamic one is placed there).
  GetTransform().SetPosition(position);
  // The argument true matters for kinematic bodies: Bullet ignores a plain activate() on them.
  if (body_ != nullptr) body_->activate(true);
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  GetTransform().SetRotation(rotation);
  if (body_ != nullptr) body_->activate(true);
}

// A kinematic body or one outside a world is reported as awake.
bool Rigidbody::IsSleeping() const {
  return body_ != nullptr && !isKinematic_ && !body_->isActive();
}

void Rigidbody::WakeUp() {
  if (body_ != nullptr) body_->activate(true);
}

}  // namespace engine
