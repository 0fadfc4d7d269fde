#include "engine/tween/animation_tweens.h"

#include "engine/animation/animation_controller.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tweens.h"

namespace engine::tween {

// The getters and setters hold the controller by pointer; a tween dies with its target, so they
// never run once the controller is gone.

Tween AnimationFloat(AnimationController& controller, const std::string& parameter, float end,
                     float duration) {
  AnimationController* c = &controller;
  Tween tween = detail::PlayValue<float>(
      controller, [c, parameter] { return c->GetFloat(parameter); },
      [c, parameter](const float& v) { c->SetFloat(parameter, v); }, end, duration);
  if (!controller.HasParameter(parameter, AnimationParameterType::Float)) {
    // Without the parameter every step would only log a warning: read once for the
    // controller's message, and let the tween go.
    (void)controller.GetFloat(parameter);
    tween.Core()->DieSilently();
  }
  return tween;
}

Tween AnimationSpeed(AnimationController& controller, float end, float duration) {
  AnimationController* c = &controller;
  return detail::PlayValue<float>(
      controller, [c] { return c->GetSpeed(); }, [c](const float& v) { c->SetSpeed(v); }, end,
      duration);
}

}  // namespace engine::tween
