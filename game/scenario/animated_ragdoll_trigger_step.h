#pragma once
// AnimatedRagdollTriggerStep: an animated ragdoll actor (an enemy or a prop) sets the trigger
// `triggerName` on each of its controllers that has a trigger of that name, and the step
// completes at once. Play() gives authored callbacks the same without a completion callback.
// Stopping does nothing.
//
// `animator` is a note for the designer (the target's first controller, filled at wake-up when
// left empty); the play drives the target itself. A step without a target reports it once and
// completes without setting anything.

#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/core/ref.h"
#include "game/enemies/animated_ragdoll_entity.h"
#include "game/scenario/authoring_report.h"
#include "game/scenario/scenario_step.h"

namespace CustomScenarioSteps {

class AnimatedRagdollTriggerStep : public ScenarioEngine::ScenarioStep {
 public:
  // ---- authored -----------------------------------------------------------------------------
  /// The actor to drive.
  engine::Ref<Misc::AnimatedRagdollEntity> target;
  /// The target's first controller, for the designer; play does not use it.
  engine::Ref<engine::AnimationController> animator;
  /// The trigger parameter to set.
  std::string triggerName;

  using ScenarioStep::Play;
  /// The play without a new completion callback (for authored callbacks): a completion it
  /// reports calls the callback of the step's last Play again.
  void Play();

  /// The injection of the step's object, then `animator` filled from the target when empty.
  void Awake() override;

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override {}

 private:
  ScenarioEngine::AuthoringReport report_;
};

}  // namespace CustomScenarioSteps
