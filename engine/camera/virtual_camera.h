#pragma once
// VirtualCamera: a view that a camera blender can show on the main camera. Virtual cameras are
// switched by enabling and disabling them; among the enabled ones the blender shows the one of
// highest `priority`, the latest enabled on a tie.
//
// The view: standing at `follow` plus `followOffset` (in the target's frame, or in world axes
// with the World binding), or at the camera's own position without a follow target; turned
// toward `lookAt`, or as its own transform without one. A target that carries a camera target
// group stands for the group's centre, and an enabled group composer on the camera's object
// frames such a look-at group. Last, the view is moved by `shoulderOffset` in its own axes
// (right, up, forward) without turning: an over-the-shoulder view keeps looking the same way
// while the character it follows stands to one side of the screen's centre. Updating the state
// also moves the camera's own transform to the view.

#include <vector>

#include "engine/camera/camera_lens.h"
#include "engine/camera/camera_state.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class CameraGroupComposer;
class CameraTargetGroup;

enum class FollowBinding { TargetLocal = 0, World = 1 };

class VirtualCamera : public Behaviour {
 public:
  int priority = 10;
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  Vec3 followOffset{0.0f};
  /// Authored: the last move of the view, in its own axes.
  Vec3 shoulderOffset{0.0f};
  FollowBinding binding = FollowBinding::TargetLocal;
  CameraLens lens;

  ~VirtualCamera() override;
  void OnEnable() override;
  void OnDisable() override;

  Transform* GetFollow() const { return follow.Get(); }
  void SetFollow(Transform* target) { follow = Ref<Transform>(target); }
  Transform* GetLookAt() const { return lookAt.Get(); }
  void SetLookAt(Transform* target) { lookAt = Ref<Transform>(target); }

  /// The group composer on this camera's object, or null; it frames only while enabled.
  CameraGroupComposer* GetGroupComposer() const;

  /// The view for a screen of width over height `aspect`, without moving anything.
  CameraState ComputeState(float aspect) const;
  /// Computes the view, keeps it and moves this camera's transform there.
  const CameraState& UpdateState(float aspect);
  /// The view kept by the latest UpdateState.
  const CameraState& GetState() const { return state_; }

  /// Increases each time any virtual camera is enabled: the later, the larger.
  unsigned long long GetActivationStamp() const { return activationStamp_; }

  /// Enabled virtual cameras on active objects, in order of enabling.
  static const std::vector<VirtualCamera*>& AllEnabled();
  /// The one a blender shows: highest priority, the latest enabled on a tie; null when none.
  static VirtualCamera* FindLive();

 private:
  static Vec3 TargetPoint(const Transform& target, const CameraTargetGroup** group);

  CameraState state_;
  unsigned long long activationStamp_ = 0;
};

}  // namespace engine
