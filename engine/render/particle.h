#pragma once
// Particle: one live particle of a particle effect, in world space.

#include "engine/core/math.h"

namespace engine {

struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  Color color;
  float size = 1;
  /// Seconds since it was emitted, and its total life.
  float age = 0;
  float lifetime = 1;
};

}  // namespace engine
