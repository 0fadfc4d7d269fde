#pragma once
// AnimatedRagdollPlayStep: every animation controller of an animated ragdoll actor (an enemy or
// a prop) plays `stateName` on its first layer from `clipPosition` (a fraction of the state's
// length), and the step completes at once. Play() gives authored callbacks the same without a
// completion callback. Stopping does nothing.
//
// `animator` is a note for the designer (the target's first controller, filled at wake-up when
// left empty); the play drives the target itself. A step without a target reports it once and
// completes without playing anything.

#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/core/ref.h"
#include "game/enemies/animated_ragdoll_entity.h"
#include "game/scenario/authoring_report.h"
#include "game/scenario/scenario_step.h"

namespace CustomScenarioSteps {

class AnimatedRagdollPlayStep : public ScenarioEngine::ScenarioStep {
 public:
  // ---- authored -----------------------------------------------------------------------------
  /// The actor to drive.
  engine::Ref<Misc::AnimatedRagdollEntity> target;
  /// The target's first controller, for the designer; play does not use it.
  engine::Ref<engine::AnimationController> animator;
  /// The state to play.
  std::string stateName;
  /// Where in the state to start, as a fraction of its length (0 = start).
  float clipPosition = 0.0f;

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
