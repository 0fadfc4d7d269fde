#pragma once
// AnimationStateInfo: what a layer of a controller is playing now.

#include <string>

namespace engine {

struct AnimationStateInfo {
  /// Name of the current state ("" when the controller has no such layer).
  std::string name;
  /// Index of the state in its layer (-1 when none).
  int stateIndex = -1;
  /// Time in clip lengths since the state started (1.5: one and a half lengths; not wrapped).
  float normalizedTime = 0;
  /// Seconds of the clip (1 for an empty state).
  float length = 0;
  bool loop = false;
};

}  // namespace engine
