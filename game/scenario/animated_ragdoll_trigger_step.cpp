/*
 * Passes an authored trigger name to an actor and completes in the same call, whether or not the
 * actor exists.
 */
#include "game/scenario/animated_ragdoll_trigger_step.h"

#include "game/scenario/ragdoll_step_animator.h"

namespace CustomScenarioSteps {

void AnimatedRagdollTriggerStep::Awake() {
  ScenarioStep::Awake();
  // A controller set by hand is kept.
  if (!animator) animator = FirstAnimatorOf(target.Get());
}

void AnimatedRagdollTriggerStep::Play() {
  PlayInternal();
}

void AnimatedRagdollTriggerStep::PlayInternal() {
  if (Misc::AnimatedRagdollEntity* actor = target.Get())
    actor->StateTrigger(triggerName);
  else
    report_.Once(*this, "has no target: it sets no trigger");
  Done();
}

}  // namespace CustomScenarioSteps
