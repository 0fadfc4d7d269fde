/*
 * Stores a sphere's radius, announces each change through ShapeChanged, and supplies the scaled
 * radius for the collider geometry.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::FillGeometry(ColliderGeometry& geometry, const Vec3& scale) const {
  // A radius of -0.5 at scale (1, 2, 3) gives 1.5.
  geometry.radius = std::abs(radius_) * std::max({scale.x, scale.y, scale.z});
}

}  // namespace engine
