#pragma once
// CapsuleCollider: a capsule around the centre along one local axis (`direction`: 0 = X, 1 = Y,
// 2 = Z). `height` is the whole length including both rounded ends; a height under twice the
// radius makes a sphere. The radius scales by the larger of the two other axes of the object's
// scale, the height by the scale along the axis.

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float GetRadius() const { return radius_; }
  void SetRadius(float radius);
  float GetHeight() const { return height_; }
  void SetHeight(float height);
  int GetDirection() const { return direction_; }
  /// 0 = X, 1 = Y, 2 = Z; other values are clamped into that range.
  void SetDirection(int direction);

  ShapeKind GetShapeKind() const override { return ShapeKind::Capsule; }

 protected:
  void FillGeometry(ColliderGeometry& geometry, const Vec3& scale) const override;

 private:
  friend void RegisterPhysicsTypes(TypeRegistry& registry);
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
