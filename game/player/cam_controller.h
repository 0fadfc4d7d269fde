#pragma once
// CamController: the scene's camera rig. It keeps a stack of virtual cameras whose top one is
// the live one, cuts to a death camera, fades a look-at target in and out of a camera target
// group, and after every frame update brings that target group and then the camera blender up
// to date (the blender's own automatic update is expected to be off).
//
// Virtual cameras are switched only by enabling and disabling them; which enabled camera the
// blender shows is the virtual cameras' priorities' business, never changed here.

#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/camera_blender.h"
#include "engine/camera/camera_target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

class CamController : public engine::Behaviour {
 public:
  // ---- authored -----------------------------------------------------------------------------
  /// The point on the player that zoom shots keep in frame.
  engine::Ref<engine::Transform> playerLookatTarget;
  /// The blender that drives the main camera; updated by this controller.
  engine::Ref<engine::CameraBlender> brain;
  /// The main camera.
  engine::Ref<engine::Camera> current;
  /// The camera stack, top at the end.
  std::vector<engine::Ref<engine::VirtualCamera>> vcams;
  /// The look-at group: needs at least two entries; entry 1 is the one LookAt fades.
  engine::Ref<engine::CameraTargetGroup> cTargetGroup;
  /// The zoom-in camera and the target group it frames.
  engine::Ref<engine::VirtualCamera> zoominCam;
  engine::Ref<engine::CameraTargetGroup> zoominTg;
  /// Shown after the player's death.
  engine::Ref<engine::VirtualCamera> deathCam;
  /// The camera that zooming swaps with `zoominCam`.
  engine::Ref<engine::VirtualCamera> defaultCam;

  /// Takes the bottom camera of the authored stack as the default camera and records the zoom
  /// camera's framing size.
  void Awake() override;
  /// Updates the look-at target group, then the blender.
  void LateUpdate() override;

  // ---- the stack ----------------------------------------------------------------------------
  /// Disables every stacked camera and enables `vcam`, which goes on top unless it is already
  /// stacked (then it keeps its place).
  void Push(engine::VirtualCamera* vcam);
  /// Disables every stacked camera, drops the top one and enables the one below. A stack of one
  /// camera, or none, is left alone.
  void Pop();
  /// Disables `vcam` and removes its first occurrence from the stack.
  void Remove(engine::VirtualCamera* vcam);
  /// Destroys the objects of every stacked camera but the default one, then enables the default
  /// camera and appends it, also when it is still stacked (a fresh stack ends up holding it
  /// twice).
  void Default();
  /// Disables every stacked camera and enables the death camera; the stack stays as it is.
  void Dead();

  // ---- look-at ------------------------------------------------------------------------------
  /// Fades entry 1 of the look-at group out (when it has a target), puts `target` there and
  /// fades it in to weight 0.3, each fade 0.5 s.
  void LookAt(engine::Transform* target);
  /// Fades entry 1 out over 0.5 s, then empties it.
  void LookAtNone();

  // ---- values -------------------------------------------------------------------------------
  engine::Camera* CurrentCamera() const { return current.Get(); }
  /// The object of the virtual camera the blender has live; null when there is none.
  engine::SceneObject* CurrentVCam() const;

  /// The bottom camera of the stack, taken at wake-up.
  engine::VirtualCamera* DefaultCamera() const { return defaultCamera_.Get(); }
  /// The zoom-in camera's framing size at wake-up.
  float DefaultFrameSize() const { return defaultFrameSize_; }

 private:
  void DisableAll();

  engine::Ref<engine::VirtualCamera> defaultCamera_;
  float defaultFrameSize_ = 0.0f;
};
