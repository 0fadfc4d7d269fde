#pragma once
// Ease: the easing curves of tweens. An easing maps the share of a loop that has passed (0..1)
// to the share of the way from the start value to the end value; it is exactly 0 at 0 and
// exactly 1 at 1, so a finished tween sits exactly on its end value. Back and elastic curves
// overshoot in between.

namespace engine::tween {

/// Values are stable: content files may name them or give their numbers.
enum class Ease {
  Linear = 0,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The easing every new tween starts with.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased share of the way at `t`; `t` is clamped to 0..1.
float Evaluate(Ease ease, float t);

}  // namespace engine::tween
