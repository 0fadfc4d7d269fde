#pragma once
// Collider: the base of the box, sphere and capsule colliders. A collider takes part in physics
// while it is enabled and its object is active in a scene: it registers itself with the engine's
// PhysicsWorld in OnEnable and leaves in OnDisable (and when destroyed).
//
// Without a Rigidbody on its own object a collider is static (it still follows its transform if
// something moves it). With one, it is part of that body: a kinematic body follows the object's
// transform, a dynamic body moves it. Colliders on other objects (children of a body's object)
// are not part of the body: they follow their transforms as static colliders do, and never touch
// a body on one of their parents. A trigger collider touches nothing; it reports contacts instead:
// OnTriggerEnter / OnTriggerExit on every component of both objects, when at least one of the
// two has a Rigidbody. A contact ends without a report when either collider is disabled or
// destroyed.
//
// The collider's object's layer selects what it collides with (see PhysicsLayers) and which ray
// casts see it; a layer change takes effect at once.

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider_geometry.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class TypeRegistry;
struct ColliderSlot;

class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  /// Centre of the shape in the object's local space.
  const Vec3& GetCenter() const { return center_; }
  void SetCenter(const Vec3& center);

  /// The Rigidbody this collider belongs to (on its own object), or null.
  Rigidbody* GetAttachedRigidbody() const;
  /// True while the collider takes part in physics (enabled, active, registered).
  bool IsRegistered() const { return slot_ != nullptr; }

  virtual ShapeKind GetShapeKind() const = 0;
  /// The exact world shape for the object's current pose and scale.
  ColliderGeometry ComputeGeometry() const;
  /// Casts a ray against this collider alone (whatever its layer or trigger flag). A ray that
  /// starts inside the collider does not hit it.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                    float maxDistance) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnLayerChanged() override;

 protected:
  /// Subclasses call this when a shape setting changes so that physics rebuilds the shape.
  void ShapeChanged();
  /// Fills the shape-specific part of `geometry` for a world scale of `scale`.
  virtual void FillGeometry(ColliderGeometry& geometry, const Vec3& scale) const = 0;

 private:
  friend class PhysicsWorld;
  friend void RegisterPhysicsTypes(TypeRegistry& registry);

  Vec3 center_{0.0f};
  bool isTrigger_ = false;
  PhysicsWorld* world_ = nullptr;
  ColliderSlot* slot_ = nullptr;
};

}  // namespace engine
