/*
 * Mixes two camera states into one for blending, holding t within 0..1 so that the result never
 * overshoots either end.
 */
#include "engine/camera/camera_state.h"

#include <algorithm>

namespace engine {

CameraState CameraState::Lerp(const CameraState& from, const CameraState& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  CameraState out;
  out.position = glm::mix(from.position, to.position, t);
  // Normalizing removes rounding drift, keeping the quaternion a pure rotation.
  out.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, t));
  out.lens.fieldOfView = glm::mix(from.lens.fieldOfView, to.lens.fieldOfView, t);
  out.lens.nearClipPlane = glm::mix(from.lens.nearClipPlane, to.lens.nearClipPlane, t);
  out.lens.farClipPlane = glm::mix(from.lens.farClipPlane, to.lens.farClipPlane, t);
  return out;
}

}  // namespace engine
