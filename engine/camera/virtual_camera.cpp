/*
 * Keeps the list of enabled virtual cameras, picks the live one and works out the pose each asks
 * for. ComputeState only calculates; UpdateState stores its result and moves the camera's own
 * transform to it.
 */
#include "engine/camera/virtual_camera.h"

#include "engine/camera/camera_group_composer.h"
#include "engine/camera/camera_target_group.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {

std::vector<VirtualCamera*>& EnabledVirtualCameras() {
  static std::vector<VirtualCamera*> cameras;
  return cameras;
}

unsigned long long nextStamp = 0;

void Forget(VirtualCamera* camera) {
  std::erase(EnabledVirtualCameras(), camera);
}

}  // namespace

// Removes the pointer even if OnDisable did not run, so the list holds no destroyed camera.
VirtualCamera::~VirtualCamera() {
  Forget(this);
}

void VirtualCamera::OnEnable() {
  // Prevents a duplicate entry and moves a camera enabled again to the end.
  Forget(this);
  EnabledVirtualCameras().push_back(this);
  activationStamp_ = ++nextStamp;
}

void VirtualCamera::OnDisable() {
  Forget(this);
}

const std::vector<VirtualCamera*>& VirtualCamera::AllEnabled() {
  return EnabledVirtualCameras();
}

VirtualCamera* VirtualCamera::FindLive() {
  VirtualCamera* live = nullptr;
  for (VirtualCamera* camera : EnabledVirtualCameras()) {
    // With priorities 10 and 10 and stamps 3 and 7, the camera stamped 7 wins.
    if (live == nullptr || camera->priority > live->priority ||
        (camera->priority == live->priority && camera->activationStamp_ > live->activationStamp_)) {
      live = camera;
    }
  }
  return live;
}

CameraGroupComposer* VirtualCamera::GetGroupComposer() const {
  return GetComponent<CameraGroupComposer>();
}

Vec3 VirtualCamera::TargetPoint(const Transform& target, const CameraTargetGroup** group) {
  const auto* g = target.GetComponent<CameraTargetGroup>();
  if (group != nullptr) *group = g;
  // A group's centre is the one from its last DoUpdate, so update groups before cameras.
  return g != nullptr ? g->GetCenter() : target.GetPosition();
}

CameraState VirtualCamera::ComputeState(float aspect) const {
  const Transform& own = GetTransform();
  CameraState state;
  state.lens = lens;
  state.position = own.GetPosition();
  state.rotation = own.GetRotation();
  if (const Transform* f = follow.Get()) {
    const Vec3 anchor = TargetPoint(*f, nullptr);
    // Outside World binding the offset turns with the target's transform, even when the anchor is
    // a group's centre.
    state.position = binding == FollowBinding::World ? anchor + followOffset
                                                     : anchor + f->GetRotation() * followOffset;
  }
  const CameraTargetGroup* group = nullptr;
  if (const Transform* l = lookAt.Get()) {
    const Vec3 aim = TargetPoint(*l, &group);
    const Vec3 direction = aim - state.position;
    // Too short a direction has no usable heading, so the rotation is kept.
    if (glm::length(direction) > 1e-5f) state.rotation = math::LookRotation(direction);
  }
  // Only a look-at group is framed, and after aiming, because Frame expects an aimed state.
  if (group != nullptr) {
    const CameraGroupComposer* composer = GetGroupComposer();
    if (composer != nullptr && composer->IsEnabled()) composer->Frame(*group, aspect, state);
  }
  // Applied last, along the final view axes, so it shifts the camera without turning it back to
  // the target.
  if (shoulderOffset != Vec3{0.0f}) state.position += state.rotation * shoulderOffset;
  return state;
}

const CameraState& VirtualCamera::UpdateState(float aspect) {
  state_ = ComputeState(aspect);
  GetTransform().SetPositionAndRotation(state_.position, state_.rotation);
  return state_;
}

}  // namespace engine
