#pragma once
// BoxCollider: a box of `size` (object space, scaled by the object's scale) around the centre.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const Vec3& GetSize() const { return size_; }
  void SetSize(const Vec3& size);

  ShapeKind GetShapeKind() const override { return ShapeKind::Box; }

 protected:
  void FillGeometry(ColliderGeometry& geometry, const Vec3& scale) const override;

 private:
  friend void RegisterPhysicsTypes(TypeRegistry& registry);
  Vec3 size_{1.0f};
};

}  // namespace engine
