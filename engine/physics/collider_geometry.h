#pragma once
// ColliderGeometry: the exact world-space shape of one collider (a box, a sphere or a capsule,
// scale already applied) and the analytic ray test against it. Ray casts use it as their narrow
// phase so that hits near edges and caps are exact, whatever the physics library's collision
// margins do to the simulated shape.

#include "engine/core/math.h"

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule };

struct ColliderGeometry {
  ShapeKind kind = ShapeKind::Box;
  /// World centre of the shape.
  Vec3 center{0.0f};
  /// World rotation of the shape; its columns are the shape's axes.
  glm::mat3 rotation{1.0f};
  /// Box: half the size along each local axis.
  Vec3 halfExtents{0.5f};
  /// Sphere and capsule radius.
  float radius = 0.5f;
  /// Capsule: half the distance between the centres of its two end spheres.
  float halfSegment = 0.0f;
  /// Capsule: the local axis (0 = X, 1 = Y, 2 = Z) it extends along.
  int axis = 1;

  /// Intersects the ray `origin + t * direction` (direction of unit length) with the shape for t
  /// in [0, maxDistance]. A ray that starts inside the shape does not hit it. On a hit, writes
  /// the entry distance and the unit outward normal there.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
               Vec3& normal) const;
  /// True when `point` is strictly inside the shape.
  bool Contains(const Vec3& point) const;
  /// World axis-aligned bounds.
  void Bounds(Vec3& min, Vec3& max) const;
};

}  // namespace engine
