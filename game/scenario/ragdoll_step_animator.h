#pragma once
// The animation controller that the animated-ragdoll steps note beside their target: the first
// one on the target's object or its descendants (inactive ones included), in hierarchy order.
// Content that names a target without a controller gets it filled at wake-up; the steps' plays
// drive the target itself and never read it.

#include "engine/animation/animation_controller.h"
#include "game/enemies/animated_ragdoll_entity.h"

namespace CustomScenarioSteps {

/// The first animation controller of `target`'s object or its children; null without a target
/// or a controller.
engine::AnimationController* FirstAnimatorOf(const Misc::AnimatedRagdollEntity* target);

}  // namespace CustomScenarioSteps
