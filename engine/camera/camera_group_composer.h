#pragma once
// CameraGroupComposer: on a virtual camera's object, frames the camera target group that the
// virtual camera looks at, so that the group's bounding sphere spans `framingSize` of the
// screen's narrower side (1 fills it, 0.5 half of it). It zooms (changes the field of view) or
// dollies (moves the camera along its view toward or away from the group's centre).

#include "engine/camera/camera_state.h"
#include "engine/core/component.h"

namespace engine {

class CameraTargetGroup;

enum class GroupFramingAdjustment { ZoomOnly = 0, DollyOnly = 1 };

class CameraGroupComposer : public Behaviour {
 public:
  float framingSize = 0.8f;
  GroupFramingAdjustment adjustment = GroupFramingAdjustment::ZoomOnly;
  /// Limits of the field of view when zooming, in degrees.
  float minimumFieldOfView = 3.0f;
  float maximumFieldOfView = 60.0f;
  /// Limits of the distance to the group's centre when dollying, in world units.
  float minimumDistance = 1.0f;
  float maximumDistance = 5000.0f;

  float GetFramingSize() const { return framingSize; }
  void SetFramingSize(float size) { framingSize = size; }

  /// Changes `state` (already aimed at the group's centre) so that it frames `group` on a
  /// screen of width over height `aspect`.
  void Frame(const CameraTargetGroup& group, float aspect, CameraState& state) const;
};

}  // namespace engine
