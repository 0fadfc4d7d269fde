/*
 * Turns a rotation toward Euler angles. Startup reads the start and works out the end both as
 * angles and as a quaternion; Apply then blends one pair or the other, depending on the mode.
 */
#include "engine/tween/rotation_tween_core.h"

namespace engine::tween::detail {

RotationTweenCore::RotationTweenCore(Getter getter, Setter setter, const Vec3& endEuler,
                                     float durationOrSpeed, RotateMode mode)
    : getter_(std::move(getter)), setter_(std::move(setter)), endSetting_(endEuler), mode_(mode) {
  duration = durationOrSpeed;
}

bool RotationTweenCore::Startup() {
  startRotation_ = getter_();
  startEuler_ = math::ToEuler(startRotation_);
  endEuler_ = relative ? startEuler_ + endSetting_ : endSetting_;
  endRotation_ = math::FromEuler(endEuler_);
  if (speedBased) {
    // From 0 to 720 degrees about one axis at speed 90, FastBeyond360 takes 720 / 90 = 8 seconds,
    // while Fast measures no angle and takes 0.
    const float way = mode_ == RotateMode::Fast ? math::Angle(startRotation_, endRotation_)
                                                : glm::length(endEuler_ - startEuler_);
    // Until here duration held the speed; a speed of zero must not reach the division.
    duration = duration > 0 ? way / duration : 0.0f;
  }
  return true;
}

void RotationTweenCore::Apply(double fraction) {
  // The ends are exact; in between, back and elastic easings may overshoot either way.
  if (fraction >= 1.0) {
    setter_(endRotation_);
    return;
  }
  if (fraction <= 0.0) {
    setter_(startRotation_);
    return;
  }
  const float t = Evaluate(ease, static_cast<float>(fraction));
  if (mode_ == RotateMode::Fast)
    setter_(glm::slerp(startRotation_, endRotation_, t));
  else
    setter_(math::FromEuler(startEuler_ * (1.0f - t) + endEuler_ * t));
}

}  // namespace engine::tween::detail
