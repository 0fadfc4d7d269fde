#pragma once
// SphereCollider: a sphere of `radius` around the centre, scaled by the largest axis of the
// object's scale.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float GetRadius() const { return radius_; }
  void SetRadius(float radius);

  ShapeKind GetShapeKind() const override { return ShapeKind::Sphere; }

 protected:
  void FillGeometry(ColliderGeometry& geometry, const Vec3& scale) const override;

 private:
  friend void RegisterPhysicsTypes(TypeRegistry& registry);
  float radius_ = 0.5f;
};

}  // namespace engine
