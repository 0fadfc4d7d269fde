/*
 * Normalizes the authored sun direction for drawing.
 */
#include "engine/render/environment.h"

#include <glm/geometric.hpp>

namespace engine {

Environment::Environment() = default;
Environment::~Environment() = default;

Vec3 Environment::ToSun() const {
  const float length = glm::length(sunDirection);
  // Written negated so that a NaN length also gives straight up.
  if (!(length > 1e-6f)) return {0.0f, 1.0f, 0.0f};
  return sunDirection / length;
}

}  // namespace engine
