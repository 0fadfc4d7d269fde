#pragma once
// Tween shortcuts for transforms: world and local position, rotation and local scale. Each
// tween drives its transform and dies silently with it. Rotations take Euler angles in degrees
// (see RotateMode) or an end rotation, which is reached the shortest way.

#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_options.h"

namespace engine {
class Transform;
}

namespace engine::tween {

/// Moves the world position to `end`.
Tween Move(Transform& transform, const Vec3& end, float duration);
/// Moves the local position (relative to the parent) to `end`.
Tween LocalMove(Transform& transform, const Vec3& end, float duration);

/// Turns the world rotation to the Euler angles `endEuler`.
Tween Rotate(Transform& transform, const Vec3& endEuler, float duration,
             RotateMode mode = RotateMode::Fast);
/// Turns the world rotation to `end` the shortest way.
Tween Rotate(Transform& transform, const Quat& end, float duration);
/// Turns the local rotation to the Euler angles `endEuler`.
Tween LocalRotate(Transform& transform, const Vec3& endEuler, float duration,
                  RotateMode mode = RotateMode::Fast);
/// Turns the local rotation to `end` the shortest way.
Tween LocalRotate(Transform& transform, const Quat& end, float duration);

/// Scales the local scale to `end`.
Tween LocalScale(Transform& transform, const Vec3& end, float duration);
/// Scales the local scale to (end, end, end).
Tween LocalScale(Transform& transform, float end, float duration);

/// Moves the world position to `end` while hopping `jumps` times, each hop `height` units above
/// the line from start to end.
Tween Jump(Transform& transform, const Vec3& end, float height, int jumps, float duration);

}  // namespace engine::tween
