#pragma once
// RaycastHit: what a ray cast met.

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Whether a ray cast sees trigger colliders.
enum class QueryTriggerInteraction {
  /// As the project settings say ("queriesHitTriggers").
  UseGlobal = 0,
  Ignore = 1,
  Collide = 2,
};

struct RaycastHit {
  /// The collider hit. Valid until that collider is destroyed; keep a Ref<Collider> to hold it
  /// longer.
  Collider* collider = nullptr;
  /// World point where the ray enters the collider.
  Vec3 point{0.0f};
  /// Unit surface normal at `point`, facing the ray's origin side.
  Vec3 normal{0.0f};
  /// Distance from the ray's origin to `point`.
  float distance = 0.0f;

  /// The collider's scene object's transform.
  Transform& GetTransform() const;
  /// The rigid body on the collider's scene object, or null.
  Rigidbody* GetRigidbody() const;
};

}  // namespace engine
