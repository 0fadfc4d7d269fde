#pragma once
// AnimationTransition: a move from the current state of a layer to state `to`, taken when all
// its conditions hold and, with `hasExitTime`, once the current state's normalised time has
// reached `exitTime` in this frame (see AnimationController for the exact rule). Transitions
// are immediate: the new state starts at normalised time `offset`. Triggers named by the
// conditions are consumed when the transition is taken.

#include <string>
#include <vector>

#include "engine/animation/animation_condition.h"

namespace engine {

struct AnimationTransition {
  /// Name of the target state on the same layer.
  std::string to;
  std::vector<AnimationCondition> conditions;
  bool hasExitTime = false;
  /// Normalised time of the current state at which the transition may be taken.
  float exitTime = 1;
  /// Normalised time at which the target state starts.
  float offset = 0;
  /// For any-state transitions only: whether the transition may re-enter the current state.
  bool canTransitionToSelf = true;

  /// Index of `to` in the layer; set when the controller is linked.
  int targetIndex = -1;
};

}  // namespace engine
