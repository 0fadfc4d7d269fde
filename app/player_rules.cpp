// The player's character, its camera rig and its arm solver: the references and the animation
// content they cannot work without.

#include <string>
#include <vector>

#include "app/authoring_rules.h"
#include "engine/animation/animation_controller.h"
#include "engine/camera/camera_group_composer.h"
#include "engine/camera/camera_target_group.h"
#include "engine/camera/virtual_camera.h"
#include "game/player/cam_controller.h"
#include "game/player/fast_ik_fabric.h"
#include "game/player/player_character.h"

namespace app {
namespace {

// Name and type must both match: a "Movement" declared as Float counts as missing when Int is
// asked for.
bool HasParameter(const engine::AnimationControllerAsset& asset, const std::string& name,
                  engine::AnimationParameterType type) {
  for (const engine::AnimationParameter& p : asset.parameters)
    if (p.name == name && p.type == type) return true;
  return false;
}

// The tests do not depend on each other, so one pass can report several problems of the same
// player. A missing ikSolver is a mere warning, because the player can still move and shoot
// without it.
void CheckPlayerCharacter(AuthoringCheck& check) {
  for (const PlayerCharacter* player : check.Components<PlayerCharacter>()) {
    if (!player->weapon)
      check.Error(*player, "weapon", "no weapon is set: the player cannot shoot");
    if (!player->splineProjector)
      check.Error(*player, "splineProjector",
                  "no splineProjector is set: spline steps cannot place the player");
    if (!player->splineFollower)
      check.Error(*player, "splineFollower",
                  "no splineFollower is set: spline steps cannot move the player");
    if (!player->ikSolver)
      check.Warning(*player, "ikSolver", "no ikSolver is set: the gun arm never aims");
    for (size_t i = 0; i < player->animators.size(); ++i) {
      const engine::AnimationController* animator = player->animators[i].Get();
      // An empty slot, or an animator without a controller, has no parameter list to search; it is
      // passed over without a report.
      if (animator == nullptr || !animator->controller) continue;
      const auto& asset = *animator->controller;
      // The position in the animators list goes with each error, which tells two animators apart
      // even when they share one controller asset.
      const int index = static_cast<int>(i);
      if (!HasParameter(asset, "Movement", engine::AnimationParameterType::Int))
        check.Error(*player, "animators",
                    "the controller '" + asset.name +
                        "' has no integer parameter \"Movement\": the player's moves do not play",
                    index);
      // Tested whether or not "Movement" was found, so a controller that lacks both gets two
      // errors.
      if (!HasParameter(asset, "SlowmoFactor", engine::AnimationParameterType::Float))
        check.Error(*player, "animators",
                    "the controller '" + asset.name +
                        "' has no float parameter \"SlowmoFactor\": a jump's slow motion does "
                        "not play",
                    index);
    }
  }
}

void CheckCameraRig(AuthoringCheck& check) {
  for (const CamController* rig : check.Components<CamController>()) {
    const engine::CameraTargetGroup* group = rig->cTargetGroup.Get();
    // The order matters: the size may be read once the group is known to exist. Entries count from
    // 0, so entry 1 is the second one, and a group with a single target is reported.
    if (group == nullptr)
      check.Error(*rig, "cTargetGroup",
                  "no cTargetGroup is set: LookAt and LookAtNone need its entry 1");
    else if (group->targets.size() < 2)
      check.Error(*rig, "cTargetGroup",
                  "the cTargetGroup has " + std::to_string(group->targets.size()) +
                      " entries; LookAt and LookAtNone need at least two (entry 1 is the look-at "
                      "target)");
    const engine::VirtualCamera* zoom = rig->zoominCam.Get();
    // A rig without a zoominCam passes silently; the warning is for a camera that is set but
    // carries no composer.
    if (zoom != nullptr && zoom->GetComponent<engine::CameraGroupComposer>() == nullptr)
      check.Warning(*rig, "zoominCam",
                    "the zoominCam has no Engine.CameraGroupComposer: zooming onto an aim group "
                    "fails");
  }
}

// A solver without the reference is an error here even if no player names it, because the solvers
// are searched for directly and not through PlayerCharacter.
void CheckArmSolvers(AuthoringCheck& check) {
  for (const FastIKFabric* solver : check.Components<FastIKFabric>())
    if (!solver->referenceForward)
      check.Error(*solver, "referenceForward",
                  "no referenceForward is set: every aim of this solver fails");
}

}  // namespace

// Appends three separate rules to the caller's list and leaves what is already there. The
// descriptions repeat the conditions of the check functions in words, so a change to a check needs
// the same change here.
void AddPlayerRules(std::vector<AuthoringRule>& rules) {
  rules.push_back({"player-character",
                   "the player's character names its weapon, spline projector and follower (an "
                   "arm solver is expected), and its controllers have the integer \"Movement\" and "
                   "the float \"SlowmoFactor\"",
                   CheckPlayerCharacter});
  rules.push_back({"camera-rig",
                   "the camera rig's cTargetGroup has at least two entries; its zoominCam has a "
                   "group composer",
                   CheckCameraRig});
  rules.push_back({"arm-solver", "an arm solver names its referenceForward", CheckArmSolvers});
}

}  // namespace app
