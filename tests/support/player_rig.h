#pragma once
// PlayerRig: the player's character built in code, with what the character and the steps that
// move it need around it: one animation controller ("Movement" int, "SlowmoFactor" float,
// "Jump" trigger), a spline projector and follower on the character's own object, a weapon with
// a slow ammunition template, an arm solver on a small arm, a tap-to-shoot handler, a camera rig
// with a default and a death camera, and a level completion handler. The handler, the tap
// handler, the camera rig and the character are bound in the dependency container, and the
// character is injected, so that steps made afterwards receive it at their wake-up.

#include <memory>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/camera/camera_target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "engine/spline/spline.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/player/cam_controller.h"
#include "game/player/fast_ik_fabric.h"
#include "game/player/player_character.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/tap_to_shoot_handler.h"

namespace testing_support {

struct PlayerRigOptions {
  engine::Vec3 position{0.0f};
  /// Without it the character has no arm solver.
  bool armSolver = true;
  int magSize = 8;
  /// Without it the character is injected with no level completion handler (the handler is
  /// still made and bound for the steps): its hits decide no loss, so every shot that reaches
  /// it falls again and the enemies go on shooting.
  bool hitEndsTheLevel = true;
};

struct PlayerRig {
  PlayerCharacter* player = nullptr;
  engine::AnimationController* body = nullptr;
  engine::SplineProjector* projector = nullptr;
  engine::SplineFollower* follower = nullptr;
  Weapon::GenericWeapon* weapon = nullptr;
  FastIKFabric* solver = nullptr;
  TapToShootHandler* tap = nullptr;
  CamController* cams = nullptr;
  /// The rig's look-at group: the player, then the look-at entry.
  engine::CameraTargetGroup* lookGroup = nullptr;
  engine::VirtualCamera* defaultCam = nullptr;
  engine::VirtualCamera* deathCam = nullptr;
  std::shared_ptr<LevelCompletionHandler> levelEnd;
  /// Every report the level completion handler raised, with the real time it came at.
  std::shared_ptr<std::vector<std::pair<LevelCompletionHandler::LevelFinishResult, double>>>
      reports;
  /// The ammunition template (an object of no scene), kept alive by the rig.
  std::shared_ptr<engine::SceneObject> ammoTemplate;
};

/// Builds the rig in the running engine's active scene. The container must have been reset.
PlayerRig BuildPlayerRig(engine::Engine& eng, const PlayerRigOptions& options = {});

/// A straight open spline through `from` and `to` (three points, so the curve is the line).
engine::Spline& StraightSpline(engine::Engine& eng, const engine::Vec3& from,
                               const engine::Vec3& to);

/// The number of objects of the active scene named `name`.
int CountObjectsNamed(engine::Engine& eng, const std::string& name);

}  // namespace testing_support
