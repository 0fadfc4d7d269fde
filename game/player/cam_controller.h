#pragma once
// CamController: the scene's camera rig. It keeps a stack of virtual cameras whose top one is
// the live one, cuts to a death camera, fades a look-at target in and out of a camera target
// group, and after every frame update brings that target group and then the camera blender up
// to date (the blender's own automatic update is expected to be off).
//
// Virtual cameras are switched only by enabling and disabling them; which enabled camera the
// blender shows is the virtual cameras' priorities' business, never changed here.
//
// Zooming swaps `defaultCam` for `zoominCam`, which frames `zoominTg`: the zoom targets followed
// by the player entry (`playerLookatTarget`, weight 0.5, radius 0.1). Zooming onto one transform
// that carries a camera target group takes that group's entries; when the group is an enemy aim
// group (Enemy::CameraAimGroup) the zoom camera's framing size is set for it (the size recorded
// at wake-up, times the group's `frameSize` when its `customFrameSize` is set), it becomes the
// active aim group, and each later death in it refreshes `zoominTg` while it is still the active
// one and still has entries (otherwise the group is no longer listened to). Zooming leaves the
// camera stack alone, and the stack leaves the zoom cameras alone unless they are stacked.
//
// Authoring gaps (a look-at group without two entries, missing zoom cameras or target group, an
// aim group zoom without a group composer) are reported once each, with the rig's place in the
// hierarchy; the operation then does what it still can.

#include <string>
#include <utility>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/camera/camera_blender.h"
#include "engine/camera/camera_target.h"
#include "engine/camera/camera_target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace Enemy {
class CameraAimGroup;
}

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

  // ---- zoom ---------------------------------------------------------------------------------
  /// The player entry's weight and radius, and those of each transform of a list zoom.
  static constexpr float kPlayerWeight = 0.5f;
  static constexpr float kPlayerRadius = 0.1f;
  static constexpr float kListWeight = 1.0f;
  static constexpr float kListRadius = 0.01f;

  /// Zooms onto `targets`: one transform carrying a camera target group zooms onto the group's
  /// entries (an aim group also sets the framing and becomes the active aim group); any other
  /// list gives one entry per transform (weight 1, radius 0.01), in order. The player entry
  /// comes last. `zoominTg` is updated at once, `defaultCam` disabled and `zoominCam` enabled.
  void ZoomTo(const std::vector<engine::Transform*>& targets);
  /// ZoomTo with a one-element list (the form authored callbacks reach).
  void ZoomTo(engine::Transform* target) { ZoomTo(std::vector<engine::Transform*>{target}); }
  /// Disables `zoominCam` and enables `defaultCam`. The active aim group stays set.
  void ZoomOut();
  /// The aim group of the latest zoom onto one (null before any, or once it is gone).
  Enemy::CameraAimGroup* ActiveAimGroup() const { return activeAimGroup_.Get(); }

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
  /// The look-at entry of `cTargetGroup`, reporting its absence once.
  engine::CameraTarget* LookAtEntryOrReport();
  engine::CameraTarget PlayerEntry() const;
  void ListenTo(Enemy::CameraAimGroup& group);
  void CameraAimGroupChanged(Enemy::CameraAimGroup& group);
  void ReportOnce(const std::string& problem);

  engine::Ref<engine::VirtualCamera> defaultCamera_;
  float defaultFrameSize_ = 0.0f;
  engine::Ref<Enemy::CameraAimGroup> activeAimGroup_;
  // Every aim group whose TargetsChanged the change handler listens to, with its subscription.
  std::vector<std::pair<engine::Ref<Enemy::CameraAimGroup>, engine::Subscription>> aimGroups_;
  std::vector<std::string> reported_;
};
