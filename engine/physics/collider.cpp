/*
 * Links a collider to the physics world and works out its shape in world space. Setters store the
 * value and, while a world is set, have it rebuild the shapes of the whole object; otherwise the
 * value simply waits until geometry is next computed.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_slots.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
  if (world_ != nullptr) world_->Remove(*this);
}

void Collider::OnEnable() {
  PhysicsWorld::Current().Add(*this);
}

void Collider::OnDisable() {
  if (world_ != nullptr) world_->Remove(*this);
}

void Collider::OnLayerChanged() {
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_ != nullptr) world_->Rebuild(GetSceneObject());
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
  center_ = center;
  ShapeChanged();
}

// Null while the collider is unregistered as well as when its slot has no body.
Rigidbody* Collider::GetAttachedRigidbody() const {
  return slot_ != nullptr && slot_->body != nullptr ? slot_->body->rigidbody : nullptr;
}

ColliderGeometry Collider::ComputeGeometry() const {
  const Transform& t = GetTransform();
  const Quat rotation = t.GetRotation();
  const Vec3 scale = t.GetLossyScale();
  ColliderGeometry g;
  g.kind = GetShapeKind();
  g.rotation = glm::mat3_cast(rotation);
  // The centre uses the signed scale while the shape gets the absolute one. Centre (1,0,0) at X
  // scale -2 is offset by -2 before rotation, yet sizes are multiplied by 2.
  g.center = t.GetPosition() + rotation * (scale * center_);
  FillGeometry(g, glm::abs(scale));
  return g;
}

std::optional<RaycastHit> Collider::Raycast(const Vec3& origin, const Vec3& direction,
                                            float maxDistance) const {
  const float length = glm::length(direction);
  // Written as a negation so that a NaN length is turned away along with zero.
  if (!(length > 0.0f)) return std::nullopt;
  // With a unit direction, distances are in world units whatever length the caller passed.
  const Vec3 unit = direction / length;
  float distance = 0.0f;
  Vec3 normal;
  const bool hit =
      world_ != nullptr
          ? world_->SlotOf(*this).geometry.Raycast(origin, unit, maxDistance, distance, normal)
          : ComputeGeometry().Raycast(origin, unit, maxDistance, distance, normal);
  if (!hit) return std::nullopt;
  RaycastHit result;
  result.collider = const_cast<Collider*>(this);
  result.distance = distance;
  result.point = origin + unit * distance;
  result.normal = normal;
  return result;
}

Transform& RaycastHit::GetTransform() const {
  return collider->GetTransform();
}

Rigidbody* RaycastHit::GetRigidbody() const {
  // The component lookup covers a collider that is not registered and so has no body to report.
  if (Rigidbody* body = collider->GetAttachedRigidbody()) return body;
  return collider->GetSceneObject().GetComponent<Rigidbody>();
}

}  // namespace engine
