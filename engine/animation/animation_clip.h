#pragma once
// AnimationClip: `length` seconds of animation: events and transform curves. A looping clip
// starts over at its end (its events fire again on every loop); a clip that does not loop
// holds its last pose, and its events fire once per entry of the state.

#include <string>
#include <vector>

#include "engine/animation/animation_event.h"
#include "engine/animation/transform_curve.h"

namespace engine {

struct AnimationClip {
  std::string name;
  /// Seconds; a clip of length 0 counts as one second long for normalised times.
  float length = 1;
  bool loop = false;
  std::vector<AnimationEvent> events;
  std::vector<TransformCurve> curves;

  /// The length used for normalised times (never 0).
  float EffectiveLength() const { return length > 0 ? length : 1.0f; }
};

}  // namespace engine
