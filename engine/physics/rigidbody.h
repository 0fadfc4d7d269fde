#pragma once
// Rigidbody: makes its object's colliders one body of the physics simulation. A dynamic body is
// moved by the simulation and writes its pose to the object's transform after every physics
// step; a kinematic body follows the transform (moved by code, tweens or animation) and pushes
// dynamic bodies without being pushed. A body takes part while it is enabled and its object is
// active in a scene; a disabled body costs the simulation nothing (its colliders, if enabled,
// then stand as static colliders).
//
// Settings take effect at once, also for the very next ray cast or physics step. Forces and
// velocity changes on a kinematic body, or on a body that is not in a world, do nothing.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/force_mode.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
class TypeRegistry;
struct BodySlot;

class Rigidbody : public Behaviour {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float GetMass() const { return mass_; }
  /// Mass in kilograms; values under 1e-7 are raised to it.
  void SetMass(float mass);
  bool IsKinematic() const { return isKinematic_; }
  /// Switching to dynamic starts the body at rest; switching to kinematic stops it following
  /// forces and makes it follow its transform from the next step on.
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  /// Linear drag: the share of velocity lost per second, roughly (0 = none).
  float GetDrag() const { return drag_; }
  void SetDrag(float drag);
  float GetAngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  /// A dynamic body falls asleep (costs the simulation nothing until something wakes it) once it
  /// and everything it touches or is jointed to stayed under these speeds for two seconds.
  void SetSleepThresholds(float speed, float angularSpeed);

  /// World velocity in units per second (for a kinematic body, the speed it was moved at).
  Vec3 GetVelocity() const;
  void SetVelocity(const Vec3& velocity);
  /// World angular velocity in radians per second.
  Vec3 GetAngularVelocity() const;
  void SetAngularVelocity(const Vec3& velocity);

  /// Adds a force at the centre of mass (see ForceMode).
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  /// Adds a torque in world space (see ForceMode; mass-dependent modes use the body's inertia).
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  /// Pushes the body away from an explosion at `center`: along the direction from the centre to
  /// the body, where the centre is first lowered by `upwardsModifier` (so a positive value lifts
  /// the body), with `strength` falling off linearly from the centre to zero at `radius` (measured
  /// from `center` to the body). Nothing happens beyond the radius; a radius of 0 or less means
  /// no fall-off and no limit.
  void AddExplosionForce(float strength, const Vec3& center, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  /// World pose of the body: its object's transform's, which a dynamic body writes after every
  /// physics step and a kinematic body follows.
  Vec3 GetPosition() const;
  Quat GetRotation() const;
  /// Moves the body: a kinematic body (and its transform) goes there and gets there at the next
  /// step with the matching velocity; a dynamic body is placed there at once, keeping its velocity.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  bool IsSleeping() const;
  void WakeUp();

  /// True while the body takes part in a physics world.
  bool IsRegistered() const { return body_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void OnLayerChanged() override;

 private:
  friend class PhysicsWorld;
  friend void RegisterPhysicsTypes(TypeRegistry& registry);

  void ApplyVelocityChange(const Vec3& dv);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  float sleepThreshold_ = 0.05f;
  float angularSleepThreshold_ = 0.05f;
  PhysicsWorld* world_ = nullptr;
  BodySlot* slot_ = nullptr;
  btRigidBody* body_ = nullptr;
};

}  // namespace engine
