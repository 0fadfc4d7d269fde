#pragma once
// AnimationLayer: one state machine of a controller. Layers run in order; where two layers
// curve the same property, the later layer wins. Any-state transitions are tested before the
// current state's own.

#include <string>
#include <vector>

#include "engine/animation/animation_state.h"
#include "engine/animation/animation_transition.h"

namespace engine {

struct AnimationLayer {
  std::string name;
  /// The state the layer starts in ("" for the first state).
  std::string defaultState;
  std::vector<AnimationState> states;
  std::vector<AnimationTransition> anyStateTransitions;

  /// Index of the start state; set when linked.
  int defaultIndex = 0;

  /// Index of the state named `name` (exact), or -1.
  int FindState(const std::string& name) const;
};

}  // namespace engine
