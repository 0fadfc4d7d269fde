#pragma once
// AnimationState: a named state of a layer that plays one clip (or none: an empty state one
// second long) at `speed` times the controller's playback speed, with its outgoing transitions
// in priority order.

#include <string>
#include <vector>

#include "engine/animation/animation_transition.h"

namespace engine {

struct AnimationState {
  std::string name;
  /// Name of a clip of the controller ("" for an empty state).
  std::string clip;
  float speed = 1;
  std::vector<AnimationTransition> transitions;

  /// Index of `clip` in the controller's clips (-1 for none); set when linked.
  int clipIndex = -1;
};

}  // namespace engine
