#pragma once
// Ray: an origin and a unit direction in world space (camera screen rays, physics ray casts).

#include "engine/core/math.h"

namespace engine {

struct Ray {
  Vec3 origin{0.0f};
  /// Unit length when made by the engine.
  Vec3 direction{0.0f, 0.0f, 1.0f};

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
