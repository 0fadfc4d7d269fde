/*
 * Adjusts a camera state so that a target group's bounding sphere takes up the wanted share of the
 * screen, by changing either the field of view or the distance. An empty group leaves the state
 * unchanged.
 */
#include "engine/camera/camera_group_composer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera_target_group.h"

namespace engine {

void CameraGroupComposer::Frame(const CameraTargetGroup& group, float aspect,
                                CameraState& state) const {
  if (group.IsEmpty()) return;
  const Vec3 center = group.GetCenter();
  const float radius = group.GetRadius();
  const float size = std::max(framingSize, 0.01f);
  // A portrait screen is narrower than it is tall: the horizontal half-angle limits the framing.
  const float narrow = std::min(1.0f, aspect > 0.0f ? aspect : 1.0f);
  const Vec3 toCenter = center - state.position;
  const float distance = glm::length(toCenter);

  if (adjustment == GroupFramingAdjustment::ZoomOnly) {
    // From inside the sphere no cone can enclose it, and the square root below would have no valid
    // value.
    if (distance <= radius) {
      state.lens.fieldOfView = maximumFieldOfView;
      return;
    }
    // Tangent of the half-angle under which the bounding sphere is seen.
    const float tanSphere = radius / std::sqrt(distance * distance - radius * radius);
    // With radius 5, distance 13, size 0.8 and a square screen: 5 / 12 / 0.8 = 0.521, a field of
    // view of about 55 degrees.
    const float tanHalfVertical = tanSphere / (size * narrow);
    const float fov = glm::degrees(2.0f * std::atan(tanHalfVertical));
    state.lens.fieldOfView = std::clamp(fov, minimumFieldOfView, maximumFieldOfView);
    return;
  }

  const float tanHalfVertical =
      std::tan(glm::radians(std::clamp(state.lens.fieldOfView, 1e-3f, 179.0f)) * 0.5f);
  const float k = size * narrow * tanHalfVertical;
  // The zoom formula solved for distance: radius 3 and k = 0.75 give 3 * 1.667 = 5.
  float wanted = radius * std::sqrt(1.0f + 1.0f / (k * k));
  wanted = std::clamp(wanted, minimumDistance, maximumDistance);
  // A camera at the centre has no direction to it, so its own forward is used.
  const Vec3 forward = distance > 1e-6f ? toCenter / distance : state.rotation * math::Forward();
  state.position = center - forward * wanted;
}

}  // namespace engine
