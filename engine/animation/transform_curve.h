#pragma once
// TransformCurve: keyframes of one local transform property of the controller's object, or of
// a descendant named by `path` ("" for the object itself, "Rig/Head" for a grandchild, each step
// the first child of that name). Rotation keys are Euler degrees, interpolated as rotations
// (spherically, the shorter way between two keys). Before the first key the first value holds,
// after the last key the last.

#include <string>
#include <vector>

#include "engine/animation/curve_key.h"
#include "engine/core/math.h"

namespace engine {

enum class CurveProperty { LocalPosition = 0, LocalRotation = 1, LocalScale = 2 };

/// Linear: straight between keys. Constant: each key holds until the next. Smooth: a
/// Catmull-Rom spline through the keys (for rotations, an eased spherical step).
enum class CurveInterpolation { Linear = 0, Constant = 1, Smooth = 2 };

struct TransformCurve {
  std::string path;
  CurveProperty property = CurveProperty::LocalPosition;
  CurveInterpolation interpolation = CurveInterpolation::Linear;
  /// Keys in increasing time.
  std::vector<CurveKey> keys;

  /// The value at `time` seconds (position, scale or Euler degrees).
  Vec3 Evaluate(float time) const;
  /// The rotation at `time` seconds (for rotation curves).
  Quat EvaluateRotation(float time) const;
};

}  // namespace engine
