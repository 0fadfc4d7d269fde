#pragma once
// Tween shortcuts for rigid bodies: a straight move and a jump. They move the body with
// MovePosition, so a kinematic body carries what it touches along and a dynamic one is placed
// on the way; they advance in physics steps unless told otherwise (SetUpdate). Each tween
// drives its body and dies silently with it; it starts from the body's position when it starts.

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {
class Rigidbody;
}

namespace engine::tween {

/// Moves `body` to `end` in a straight line.
Tween BodyMove(Rigidbody& body, const Vec3& end, float duration);
/// Moves `body` to `end` while hopping `jumps` times, each hop `height` units above the line
/// from start to end (see JumpTweenCore). With SetSpeedBased, `duration` is units per second
/// along that line.
Tween BodyJump(Rigidbody& body, const Vec3& end, float height, int jumps, float duration);

}  // namespace engine::tween
