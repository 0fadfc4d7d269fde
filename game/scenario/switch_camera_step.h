#pragma once
// SwitchCameraStep: steers the view to an authored virtual camera.
//
// - A cut (`animated` false): `vcam` follows the player's character and looks at the character
//   (`lookAtPlayer`), at `lookAt`, or at what it was authored to look at when neither is set;
//   the camera rig pushes it on top of its stack, and the step completes at once. It stays live
//   until a revert step, a later push, the death camera or the level start's reset.
// - A flight (`animated` true): the trigger `flightTrigger` is set on `animator`, whose authored
//   flight does the camera work; the step completes when the flight's end signal arrives (the
//   AnimatorDoneListener on the animator's object, added when missing, raises StateDone). The
//   camera stack is not touched. A flight that never signals never completes. A play while a
//   flight is pending waits for one signal, not two.
//
// SwitchTo() runs the play again without a new completion callback, so its completion calls the
// callback of the last Play once more. LookAt and LookAtNone pass to the camera rig. Stopping
// does nothing. A cut without a camera, or a flight without an animator, reports it once and
// completes without changing the view.

#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/enemies/animator_done_listener.h"
#include "game/player/cam_controller.h"
#include "game/player/player_character.h"
#include "game/scenario/authoring_report.h"
#include "game/scenario/scenario_step.h"

namespace CustomScenarioSteps {

class SwitchCameraStep : public ScenarioEngine::ScenarioStep {
 public:
  // ---- authored -----------------------------------------------------------------------------
  /// The virtual camera to cut to.
  engine::Ref<engine::VirtualCamera> vcam;
  /// Play the flight of `animator` instead of cutting.
  bool animated = false;
  /// Make `vcam` look at the player's character.
  bool lookAtPlayer = false;
  /// Optional: what `vcam` looks at when `lookAtPlayer` is false.
  engine::Ref<engine::Transform> lookAt;
  /// The controller of the flight (used when `animated`).
  engine::Ref<engine::AnimationController> animator;
  /// The trigger parameter that starts the flight.
  std::string flightTrigger;

  void Inject(CamController* camController, PlayerCharacter* actor);

  /// The play without a new completion callback (for authored callbacks).
  void SwitchTo();
  /// Pass to the camera rig's look-at fades.
  void LookAt(engine::Transform* target);
  void LookAtNone();

  CamController* GetCamController() const { return camController_.Get(); }
  PlayerCharacter* Actor() const { return actor_.Get(); }

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override {}

 private:
  void Fly();
  void Cut();
  void OnStateDone();
  void StopListening();

  engine::Ref<CamController> camController_;
  engine::Ref<PlayerCharacter> actor_;
  // The listener whose StateDone the step waits for, while a flight is pending.
  engine::Ref<Misc::AnimatorDoneListener> flight_;
  ScenarioEngine::AuthoringReport report_;
};

}  // namespace CustomScenarioSteps
