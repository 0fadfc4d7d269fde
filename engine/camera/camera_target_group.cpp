/*
 * Reduces a list of weighted transforms to one centre, box and bounding sphere for cameras to aim
 * at and frame. DoUpdate stores the results, and the getters return those until it runs again, so
 * edits to the members show only after the next update.
 */
#include "engine/camera/camera_target_group.h"

#include <algorithm>

namespace engine {

void CameraTargetGroup::Start() {
  DoUpdate();
}

void CameraTargetGroup::LateUpdate() {
  if (updateMode == CameraUpdateMode::LateUpdate) DoUpdate();
}

// Needs two passes, because the bounds depend on the finished centre and the heaviest weight.
void CameraTargetGroup::DoUpdate() {
  float totalWeight = 0.0f, maxWeight = 0.0f;
  Vec3 weighted(0.0f);
  for (const CameraTarget& member : targets) {
    const Transform* t = member.target.Get();
    if (t == nullptr || member.weight <= 0.0f) continue;
    totalWeight += member.weight;
    maxWeight = std::max(maxWeight, member.weight);
    weighted += t->GetPosition() * member.weight;
  }
  empty_ = totalWeight <= 0.0f;
  if (empty_) {
    center_ = GetTransform().GetPosition();
    bounds_ = Bounds{center_, Vec3(0.0f)};
    radius_ = 0.0f;
    return;
  }
  center_ = weighted / totalWeight;

  Vec3 lo(0.0f), hi(0.0f);
  bool first = true;
  radius_ = 0.0f;
  for (const CameraTarget& member : targets) {
    const Transform* t = member.target.Get();
    if (t == nullptr || member.weight <= 0.0f) continue;
    // With weights 1 and 0.5, the lighter member, 10 units from the centre with radius 2, counts
    // as 5 away with radius 1, so it reaches 6.
    const float share = member.weight / maxWeight;
    const Vec3 p = glm::mix(center_, t->GetPosition(), share);
    const float r = std::max(0.0f, member.radius) * share;
    // The first member seeds the box; starting from the zero vectors would stretch it to the world
    // origin.
    if (first) {
      lo = p - Vec3(r);
      hi = p + Vec3(r);
      first = false;
    } else {
      lo = glm::min(lo, p - Vec3(r));
      hi = glm::max(hi, p + Vec3(r));
    }
    radius_ = std::max(radius_, glm::length(p - center_) + r);
  }
  bounds_ = Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void CameraTargetGroup::AddMember(Transform* target, float weight, float radius) {
  const int index = FindMember(target);
  // Null never matches an existing entry here, so each call without a transform appends a new
  // member.
  if (index >= 0 && target != nullptr) {
    targets[static_cast<size_t>(index)].weight = weight;
    targets[static_cast<size_t>(index)].radius = radius;
    return;
  }
  targets.push_back(CameraTarget{Ref<Transform>(target), weight, radius});
}

int CameraTargetGroup::FindMember(const Transform* target) const {
  for (size_t i = 0; i < targets.size(); ++i)
    if (targets[i].target.Get() == target) return static_cast<int>(i);
  return -1;
}

// A null target removes the first member whose transform is unset or gone.
bool CameraTargetGroup::RemoveMember(const Transform* target) {
  const int index = FindMember(target);
  if (index < 0) return false;
  targets.erase(targets.begin() + index);
  return true;
}

}  // namespace engine
