#pragma once
// CameraState: the pose and lens a virtual camera asks for, and what a blend between two of them
// gives.

#include "engine/camera/camera_lens.h"
#include "engine/core/math.h"

namespace engine {

struct CameraState {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  CameraLens lens;

  /// `from` at t = 0, `to` at t = 1: positions and lenses interpolate, rotations slerp.
  static CameraState Lerp(const CameraState& from, const CameraState& to, float t);
};

}  // namespace engine
