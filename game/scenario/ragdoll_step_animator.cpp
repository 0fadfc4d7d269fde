/*
 * Finds a target's first animation controller; the null test comes first because the search is a
 * member call.
 */
#include "game/scenario/ragdoll_step_animator.h"

#include "engine/core/scene_object.h"

namespace CustomScenarioSteps {

engine::AnimationController* FirstAnimatorOf(const Misc::AnimatedRagdollEntity* target) {
  if (target == nullptr) return nullptr;
  return target->GetComponentInChildren<engine::AnimationController>(true);
}

}  // namespace CustomScenarioSteps
