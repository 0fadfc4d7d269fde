/*
 * Turns the full size into positive half extents: size 2 at scale 3 gives 3.
 */
#include "engine/physics/box_collider.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider::FillGeometry(ColliderGeometry& geometry, const Vec3& scale) const {
  geometry.halfExtents = glm::abs(size_ * scale) * 0.5f;
}

}  // namespace engine
