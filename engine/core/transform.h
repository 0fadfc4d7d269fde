#pragma once
// Transform: position, rotation and scale of a SceneObject relative to its parent, and the
// hierarchy itself (parent and ordered children). World values are derived on demand from the
// parent chain and kept until this transform or one above it changes. Rotations are quaternions;
// Euler angles are degrees applied Z, then X, then Y.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class SceneObject;

/// Told when the world pose of a transform it watches may have changed: its own local pose or
/// parent changed, or one above it did. Told once per change of a pose read since (a stale
/// pose is not reported again until it has been read).
class PoseWatcher {
 public:
  virtual void OnPoseChanged(void* data) = 0;

 protected:
  ~PoseWatcher() = default;
};

class Transform : public Component {
 public:
  Transform();
  ~Transform() override;

  // Local pose.
  const Vec3& GetLocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    NoteMoved();
  }
  const Quat& GetLocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    NoteMoved();
  }
  const Vec3& GetLocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    NoteMoved();
  }
  Vec3 GetLocalEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::FromEuler(degrees)); }

  // World pose.
  Vec3 GetPosition() const;
  void SetPosition(const Vec3& p);
  Quat GetRotation() const;
  void SetRotation(const Quat& q);
  Vec3 GetEulerAngles() const { return math::ToEuler(GetRotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(math::FromEuler(degrees)); }
  /// World position and rotation in one call.
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  /// Product of the scales up the chain (approximate under rotated non-uniform scales).
  Vec3 GetLossyScale() const;

  Vec3 Forward() const { return GetRotation() * math::Forward(); }
  Vec3 Right() const { return GetRotation() * math::Right(); }
  Vec3 Up() const { return GetRotation() * math::Up(); }
  /// Turns the transform so that its forward points at `target`.
  void LookAt(const Vec3& target, const Vec3& up = math::Up());
  void Translate(const Vec3& worldDelta) { SetPosition(GetPosition() + worldDelta); }
  /// Rotates by Euler degrees about the local axes.
  void Rotate(const Vec3& eulerDegrees);

  Mat4 LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return GetRotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(GetRotation()) * world;
  }
  Vec3 TransformVector(const Vec3& local) const;

  // Hierarchy.
  Transform* GetParent() const { return parent_; }
  /// Moves this object under `parent` (null: to the scene's roots, or stays detached when it
  /// has no scene). With `keepWorldPose` the world position, rotation and scale stay as they were.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  const std::vector<Transform*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  /// The first child with that object name, or null.
  Transform* Find(const std::string& name) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  /// Places a detached root object as the last child of this transform (it wakes when active).
  SceneObject& AdoptChild(std::unique_ptr<SceneObject> child, bool keepWorldPose = false);
  /// Takes a child out of the hierarchy without any lifecycle call (engine use).
  std::unique_ptr<SceneObject> ReleaseChild(Transform& child);
  Transform& Root();
  bool IsChildOf(const Transform& other) const;

  /// Counts the changes of any transform's local pose, scale or parent in the process. Systems
  /// that mirror world poses compare it to skip looking at all when nothing anywhere changed.
  static unsigned long long PoseChangeCount() { return poseChanges_; }
  /// The pose change count at which this transform's world pose last changed (its own change or
  /// one of a transform above it). A system that read the pose when the count was N has seen
  /// every change when this is at most N.
  unsigned long long WorldChangedAt() const;
  /// Makes `watcher` hear of this transform's pose changes with `data` (null: none); one
  /// watcher at a time.
  void SetPoseWatcher(PoseWatcher* watcher, void* data) {
    watcher_ = watcher;
    watchData_ = data;
  }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;

  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // Child objects owned through their parent's transform.
  std::vector<std::unique_ptr<SceneObject>> ownedChildren_;
  static inline unsigned long long poseChanges_ = 0;
  // The pose change count at this transform's own last change (local pose or parent).
  unsigned long long changedAt_ = 0;

  // The world pose as last computed, composed with the same arithmetic as anew, so the kept
  // values are bit for bit what a fresh computation gives. A change marks the transform and
  // its subtree stale; a stale transform always has stale descendants (a pose is computed from
  // its parent's, so parents are refreshed first), which lets the marking stop at a subtree
  // that is stale already.
  struct WorldPose {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
  };
  mutable WorldPose world_;
  mutable bool worldStale_ = true;
  PoseWatcher* watcher_ = nullptr;
  void* watchData_ = nullptr;
  /// Counts a change of this transform's local pose or parent and marks its subtree stale.
  void NoteMoved() {
    changedAt_ = ++poseChanges_;
    worldStale_ = true;
    if (watcher_ != nullptr || !children_.empty()) TellMoved();
  }
  /// Tells the watcher and marks the children's subtrees stale.
  void TellMoved();
  void MarkSubtreeStale();
  void EnsureWorldPose() const;
};

}  // namespace engine
