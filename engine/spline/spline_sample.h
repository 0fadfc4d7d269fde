#pragma once
// SplineSample: one point of a spline as evaluation and projection report it.

#include "engine/core/math.h"

namespace engine {

struct SplineSample {
  Vec3 position{0.0f};
  /// Turns +Z onto the direction of increasing percent, with the spline's up as near +Y.
  Quat rotation{1, 0, 0, 0};
  /// Unit direction of increasing percent.
  Vec3 forward{0.0f, 0.0f, 1.0f};
  /// Fraction of the spline's length from its beginning, 0..1.
  float percent = 0.0f;
};

}  // namespace engine
