#pragma once
// CameraTargetGroup: weighted transforms that cameras treat as one target. A virtual camera
// whose follow or look-at target carries a group aims at the group's centre, and a group
// composer frames the group's bounding sphere.
//
// The group's centre and bounds are worked out by DoUpdate() and kept until the next one: after
// every frame update when `updateMode` is LateUpdate (the default), otherwise only when code
// calls DoUpdate(). Members whose transform is gone or whose weight is 0 or less do not count.
//
// The centre is the weight-averaged position of the members. For the bounds, each member is a
// sphere of its radius, drawn toward the centre in proportion to its weight against the
// heaviest member's: a member fading in from weight 0 grows into the framing instead of
// jumping into it. The group never moves its own transform.

#include <vector>

#include "engine/camera/camera_target.h"
#include "engine/camera/camera_update_mode.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class CameraTargetGroup : public Behaviour {
 public:
  /// An axis-aligned box.
  struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    bool Contains(const Vec3& p, float tolerance = 1e-4f) const {
      const Vec3 d = glm::abs(p - center) - extents;
      return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
    }
  };

  std::vector<CameraTarget> targets;
  CameraUpdateMode updateMode = CameraUpdateMode::LateUpdate;

  void Start() override;
  void LateUpdate() override;

  /// Works out the centre, bounds and bounding sphere from the members' current positions.
  void DoUpdate();

  /// True when no member counted at the last update.
  bool IsEmpty() const { return empty_; }
  /// Weighted centre at the last update (the group's own position when empty).
  const Vec3& GetCenter() const { return center_; }
  const Bounds& GetBounds() const { return bounds_; }
  /// Radius of the sphere around GetCenter() that holds every member's sphere.
  float GetRadius() const { return radius_; }

  /// Appends a member; a transform already in the group gets the new weight and radius.
  void AddMember(Transform* target, float weight, float radius);
  /// Removes the first member with that transform; false when there is none.
  bool RemoveMember(const Transform* target);
  /// Index of the first member with that transform, or -1.
  int FindMember(const Transform* target) const;

 private:
  Vec3 center_{0.0f};
  Bounds bounds_;
  float radius_ = 0.0f;
  bool empty_ = true;
};

}  // namespace engine
