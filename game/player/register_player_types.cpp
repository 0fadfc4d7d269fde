/*
 * Describes the player's components, cameras, animation event receivers and movement enum to the
 * type registry, so that they can be found by name. Each chain states the base type, then the
 * members reachable by name, then the Inject function through which collaborators arrive. The
 * names are plain strings, separate from the C++ identifiers: renaming a member leaves its
 * registered name as it was, and changing a string breaks whatever refers to it. On
 * PlayerCharacter the names "GunIK" and "GunIKTarget" are bound to the setters, so calling them by
 * name changes the solver instead of querying it.
 */
#include "game/player/register_player_types.h"

#include "engine/reflect/type_registry.h"
#include "game/injection/module_names.h"
#include "game/player/actor_animator_actions.h"
#include "game/player/animation_event_listener.h"
#include "game/player/animation_event_listener_ex.h"
#include "game/player/billboard.h"
#include "game/player/cam_controller.h"
#include "game/player/camera_controller.h"
#include "game/player/player_character.h"
#include "game/player/player_movement_state.h"

namespace game {

void RegisterPlayerTypes(engine::TypeRegistry& registry) {
  registry.SetModule(kantrel::modules::kGame);

  // Animation events reach the receivers by these method names.
  registry.Component<AnimationEventListener>("AnimationEventListener")
      .Base<engine::Behaviour>()
      .Method("Attach", &AnimationEventListener::Attach)
      .Method("Anim_Shot", &AnimationEventListener::Anim_Shot)
      .Method("Anim_Slowmo", &AnimationEventListener::Anim_Slowmo)
      .Method("_Anim_Slowmo", &AnimationEventListener::_Anim_Slowmo);
  // Registered as a class and not as a component, with no base, fields or methods offered by name.
  registry.Class<AnimationEventListenerEx>("AnimationEventListenerEx");

  // The cast in the ZoomTo entry picks the overload that takes a single transform; a bare member
  // pointer would not tell the registry which one is meant. The fields cTargetGroup and zoominCam
  // are the ones the camera rules in player_rules.cpp examine, so the strings used there and here
  // should stay the same.
  registry.Component<CamController>("CamController")
      .Base<engine::Behaviour>()
      .Field("playerLookatTarget", &CamController::playerLookatTarget)
      .Field("brain", &CamController::brain)
      .Field("current", &CamController::current)
      .Field("vcams", &CamController::vcams)
      .Field("cTargetGroup", &CamController::cTargetGroup)
      .Field("zoominCam", &CamController::zoominCam)
      .Field("zoominTg", &CamController::zoominTg)
      .Field("deathCam", &CamController::deathCam)
      .Field("defaultCam", &CamController::defaultCam)
      .Method("Push", &CamController::Push)
      .Method("Pop", &CamController::Pop)
      .Method("Remove", &CamController::Remove)
      .Method("Default", &CamController::Default)
      .Method("Dead", &CamController::Dead)
      .Method("LookAt", &CamController::LookAt)
      .Method("LookAtNone", &CamController::LookAtNone)
      // By name a zoom takes one transform: a one-element list.
      .Method("ZoomTo",
              static_cast<void (CamController::*)(engine::Transform*)>(&CamController::ZoomTo))
      .Method("ZoomOut", &CamController::ZoomOut);
  // A different type from CamController, though its four method names also appear there; the
  // registered name carries the namespace, which keeps the two apart. It lists no fields, so what
  // it works with comes through Inject.
  registry.Component<SplineScenario::CameraController>("SplineScenario.CameraController")
      .Base<engine::Behaviour>()
      .Method("LookAt", &SplineScenario::CameraController::LookAt)
      .Method("LookAtNone", &SplineScenario::CameraController::LookAtNone)
      .Method("ZoomTo", &SplineScenario::CameraController::ZoomTo)
      .Method("ZoomOut", &SplineScenario::CameraController::ZoomOut)
      .Inject(&SplineScenario::CameraController::Inject);
  // Nothing is offered by name here besides the type itself; its setup comes through Inject alone.
  registry.Component<Billboard>("Billboard").Base<engine::Behaviour>().Inject(&Billboard::Inject);

  // The pairs repeat the enumerators of player_movement_state.h by hand, and nothing in the code
  // ties the two lists together: a new or renumbered state has to be changed in both. For example,
  // "JumpLeft" must stay 4 here because the enum and the animation parameter use 4. Disabled is
  // -1, so a value cannot serve directly as an index from zero.
  registry.Enum<PlayerMovementState>("PlayerMovementState", {{"Idle", 0},
                                                             {"Walk", 1},
                                                             {"SlowRun", 2},
                                                             {"Sprint", 3},
                                                             {"JumpLeft", 4},
                                                             {"JumpForward", 5},
                                                             {"JumpRight", 6},
                                                             {"Disabled", -1}});
  // The default pose is recorded at the first frame; as a field it travels with a copy.
  registry.Component<PlayerCharacter>("PlayerCharacter")
      .Base<Misc::AnimatedRagdollEntity>()
      .Field("enemySightBoundsPoint", &PlayerCharacter::enemySightBoundsPoint)
      .Field("enemyTargetPoint", &PlayerCharacter::enemyTargetPoint)
      .Field("weapon", &PlayerCharacter::weapon)
      .Field("splineProjector", &PlayerCharacter::splineProjector)
      .Field("splineFollower", &PlayerCharacter::splineFollower)
      .Field("ikSolver", &PlayerCharacter::ikSolver)
      .Field("defaultPosition", &PlayerCharacter::defaultPosition)
      .AnyNumber()
      .Field("defaultRotation", &PlayerCharacter::defaultRotation)
      .AnyNumber()
      .Method("ResetActor", &PlayerCharacter::ResetActor)
      .Method("ShootHack", &PlayerCharacter::ShootHack)
      .Method("GunIK", &PlayerCharacter::SetGunIK)
      .Method("GunIKTarget", &PlayerCharacter::SetGunIKTarget)
      .Inject(&PlayerCharacter::Inject);
  // Like the scenario's camera controller, this one registers methods and an Inject function but
  // no fields, so the registry describes no authored values for it.
  registry.Component<SplineScenario::ActorAnimatorActions>("SplineScenario.ActorAnimatorActions")
      .Base<engine::Behaviour>()
      .Method("MovementState", &SplineScenario::ActorAnimatorActions::MovementState)
      .Method("FireTrigger", &SplineScenario::ActorAnimatorActions::FireTrigger)
      .Method("Play", &SplineScenario::ActorAnimatorActions::Play)
      .Method("AnimSpeed", &SplineScenario::ActorAnimatorActions::AnimSpeed)
      .Inject(&SplineScenario::ActorAnimatorActions::Inject);
}

}  // namespace game
