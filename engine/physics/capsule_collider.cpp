/*
 * Stores the capsule's settings and converts them into a world radius and half the length of its
 * straight part.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  direction_ = std::clamp(direction, 0, 2);
  ShapeChanged();
}

void CapsuleCollider::FillGeometry(ColliderGeometry& geometry, const Vec3& scale) const {
  const int axis = std::clamp(direction_, 0, 2);
  const int u = (axis + 1) % 3;
  const int v = (axis + 2) % 3;
  geometry.axis = axis;
  geometry.radius = std::abs(radius_) * std::max(scale[u], scale[v]);
  const float height = std::abs(height_) * scale[axis];
  // Radius 0.5 and height 2 at scale 1 leave 0.5; with a radius of 1.5 the result is clamped to 0,
  // a sphere.
  geometry.halfSegment = std::max(0.0f, 0.5f * height - geometry.radius);
}

}  // namespace engine
