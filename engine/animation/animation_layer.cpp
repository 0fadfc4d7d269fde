/*
 * Looks up states by scanning in order; the first exact match wins.
 */
#include "engine/animation/animation_layer.h"

namespace engine {

int AnimationLayer::FindState(const std::string& stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
