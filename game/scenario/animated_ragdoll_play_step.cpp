/*
 * Forwards a play to the target actor and completes within the same call, with or without a
 * target, so a missing actor does not hold up the sequence.
 */
#include "game/scenario/animated_ragdoll_play_step.h"

#include "game/scenario/ragdoll_step_animator.h"

namespace CustomScenarioSteps {

void AnimatedRagdollPlayStep::Awake() {
  ScenarioStep::Awake();
  if (!animator) animator = FirstAnimatorOf(target.Get());
}

void AnimatedRagdollPlayStep::Play() {
  PlayInternal();
}

void AnimatedRagdollPlayStep::PlayInternal() {
  if (Misc::AnimatedRagdollEntity* actor = target.Get())
    actor->Play(stateName, clipPosition);
  else
    report_.Once(*this, "has no target: it plays nothing");
  Done();
}

}  // namespace CustomScenarioSteps
