#pragma once
// CurveKey: one key of a transform curve: a value at a time of the clip.

#include "engine/core/math.h"

namespace engine {

struct CurveKey {
  /// Seconds from the start of the clip.
  float time = 0;
  /// Position or scale, or Euler degrees for rotation curves.
  Vec3 value{0.0f};
};

}  // namespace engine
