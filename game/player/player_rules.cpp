// The player's character, its camera rig and its arm solver: the references and the animation
// content they cannot work without.

#include "game/player/player_rules.h"

#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/camera/camera_group_composer.h"
#include "engine/camera/camera_target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/reflect/type_registry.h"
#include "game/player/cam_controller.h"
#include "game/player/fast_ik_fabric.h"
#include "game/player/player_character.h"

namespace game {
namespace {

using engine::RuleReport;
using engine::RuleSeverity;

// Name and type must both match on the same parameter: a Float called "Movement" does not satisfy
// a search for an Int of that name, so the loop runs on and the result is false.
bool HasParameter(const engine::AnimationControllerAsset& asset, const std::string& name,
                  engine::AnimationParameterType type) {
  for (const engine::AnimationParameter& p : asset.parameters)
    if (p.name == name && p.type == type) return true;
  return false;
}

// No check returns early, so one pass reports each missing reference and parameter together.
// PlayerCharacter itself skips an action when its weapon or follower is null, so such a gap would
// otherwise show only as something that does not happen.
void CheckPlayerCharacter(const PlayerCharacter& player, RuleReport& report) {
  if (!player.weapon) report.Flag("weapon", "no weapon is set: the player cannot shoot");
  if (!player.splineProjector)
    report.Flag("splineProjector",
                "no splineProjector is set: spline steps cannot place the player");
  if (!player.splineFollower)
    report.Flag("splineFollower", "no splineFollower is set: spline steps cannot move the player");
  for (size_t i = 0; i < player.animators.size(); ++i) {
    const engine::AnimationController* animator = player.animators[i].Get();
    // An empty slot, or an animator without a controller, has no parameters to look up and is
    // passed over without a flag.
    if (animator == nullptr || !animator->controller) continue;
    const auto& asset = *animator->controller;
    const int index = static_cast<int>(i);
    // The literal has to stay equal to kMovementParameter, the name ResetActor writes through
    // SetState. The index handed to Flag is the animator's position in the list.
    if (!HasParameter(asset, "Movement", engine::AnimationParameterType::Int))
      report.Flag("animators",
                  "the controller '" + asset.name +
                      "' has no integer parameter \"Movement\": the player's moves do not play",
                  index);
    // Tested independently of "Movement": a controller lacking both parameters yields two flags
    // with the same index.
    if (!HasParameter(asset, "SlowmoFactor", engine::AnimationParameterType::Float))
      report.Flag("animators",
                  "the controller '" + asset.name +
                      "' has no float parameter \"SlowmoFactor\": a jump's slow motion does not "
                      "play",
                  index);
  }
}

// The null test comes first because the size is read through the pointer. Entry 1 is the second
// element, so a group of one holds only entry 0 and is flagged, while a group of two passes.
void CheckCameraRig(const CamController& rig, RuleReport& report) {
  const engine::CameraTargetGroup* group = rig.cTargetGroup.Get();
  if (group == nullptr)
    report.Flag("cTargetGroup", "no cTargetGroup is set: LookAt and LookAtNone need its entry 1");
  else if (group->targets.size() < 2)
    report.Flag("cTargetGroup",
                "the cTargetGroup has " + std::to_string(group->targets.size()) +
                    " entries; LookAt and LookAtNone need at least two (entry 1 is the look-at "
                    "target)");
}

}  // namespace

void RegisterPlayerRules(engine::TypeRegistry& registry) {
  registry.Rule<PlayerCharacter>("player-character", RuleSeverity::Error,
                                 "the player's character names its weapon, spline projector and "
                                 "follower, and its controllers have the integer \"Movement\" "
                                 "and the float \"SlowmoFactor\"",
                                 CheckPlayerCharacter);
  // Only a warning, since PlayerCharacter tests ikSolver for null wherever it uses it: shots still
  // fire and hits still count without an arm solver.
  registry.Rule<PlayerCharacter>(
      "player-arm", RuleSeverity::Warning, "the player's character names its arm solver",
      [](const PlayerCharacter& player, RuleReport& report) {
        if (!player.ikSolver) report.Flag("ikSolver", "no ikSolver is set: the gun arm never aims");
      });
  registry.Rule<CamController>("camera-rig", RuleSeverity::Error,
                               "the camera rig's cTargetGroup has at least two entries",
                               CheckCameraRig);
  registry.Rule<CamController>(
      "camera-zoom", RuleSeverity::Warning, "the camera rig's zoominCam has a group composer",
      [](const CamController& rig, RuleReport& report) {
        const engine::VirtualCamera* zoom = rig.zoominCam.Get();
        // A rig with no zoominCam passes this rule; only a camera that is set gets examined for
        // the composer.
        if (zoom != nullptr && zoom->GetComponent<engine::CameraGroupComposer>() == nullptr)
          report.Flag("zoominCam",
                      "the zoominCam has no Engine.CameraGroupComposer: zooming onto an aim "
                      "group fails");
      });
  // An error rather than a warning, because SetTarget throws engine::EngineError without this
  // reference, and OnShot calls SetTarget for each shot it fires at a target. The solver's target
  // and tweener need no rule here: shots assign the first, and SetTarget creates the second when
  // it is absent.
  registry.Rule<FastIKFabric>(
      "arm-solver", RuleSeverity::Error, "an arm solver names its referenceForward",
      [](const FastIKFabric& solver, RuleReport& report) {
        if (!solver.referenceForward)
          report.Flag("referenceForward",
                      "no referenceForward is set: every aim of this solver fails");
      });
}

}  // namespace game
