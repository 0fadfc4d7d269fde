/*
 * Startup fixes both ends of the line and the duration; Apply then places the position for a given
 * share of the time, using what Startup stored.
 */
#include "engine/tween/jump_tween_core.h"

#include <algorithm>
#include <cmath>

namespace engine::tween::detail {

JumpTweenCore::JumpTweenCore(Getter getter, Setter setter, const Vec3& end, float height, int jumps,
                             float durationOrSpeed)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      endSetting_(end),
      height_(height),
      jumps_(std::max(jumps, 1)) {
  duration = durationOrSpeed;
}

bool JumpTweenCore::Startup() {
  start_ = getter_();
  end_ = relative ? start_ + endSetting_ : endSetting_;
  // Until here `duration` holds the speed: 10 units at speed 5 become 2 seconds. A speed of zero
  // or less gives 0 instead of a division.
  if (speedBased) duration = duration > 0 ? glm::length(end_ - start_) / duration : 0.0f;
  return true;
}

void JumpTweenCore::Apply(double fraction) {
  if (fraction >= 1.0) {
    setter_(end_);
    return;
  }
  if (fraction <= 0.0) {
    setter_(start_);
    return;
  }
  const float t = Evaluate(ease, static_cast<float>(fraction));
  const float hops = t * static_cast<float>(jumps_);
  const float s = hops - std::floor(hops);  // share of the current hop
  // With 2 jumps, t = 0.25 gives hops = 0.5 and rise = 1, the top of the first hop. An easing that
  // overshoots past 1 would otherwise begin an extra hop.
  const float rise = (hops >= static_cast<float>(jumps_)) ? 0.0f : 4.0f * s * (1.0f - s);
  setter_(start_ * (1.0f - t) + end_ * t + math::Up() * (height_ * rise));
}

}  // namespace engine::tween::detail
