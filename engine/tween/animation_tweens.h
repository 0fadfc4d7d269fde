#pragma once
// Tween shortcuts for animation controllers: float parameters by name and the playback speed.
// Each tween drives its controller and dies silently with it; values start from the
// controller's value when the tween starts.

#include <string>

#include "engine/tween/tween.h"

namespace engine {
class AnimationController;
}

namespace engine::tween {

/// Tweens the float parameter `parameter` of `controller` to `end`. A controller without a
/// float parameter of that name logs the controller's own warning once, and the returned tween
/// is already dead (not active).
Tween AnimationFloat(AnimationController& controller, const std::string& parameter, float end,
                     float duration);
/// Tweens the playback speed of `controller` to `end`.
Tween AnimationSpeed(AnimationController& controller, float end, float duration);

}  // namespace engine::tween
