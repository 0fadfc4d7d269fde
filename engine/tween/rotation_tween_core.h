#pragma once
// RotationTweenCore: a tween of a rotation toward Euler angles (degrees), in one of the rotate
// modes: the shortest way (Fast) or through the Euler angles themselves (FastBeyond360), which
// turns full extra turns for angle differences above 360 degrees. Relative tweens add the
// angles to the start rotation's Euler angles. Speed-based tweens read degrees per second.

#include <functional>

#include "engine/core/math.h"
#include "engine/tween/tween_core.h"

namespace engine::tween::detail {

class RotationTweenCore final : public TweenCore {
 public:
  using Getter = std::function<Quat()>;
  using Setter = std::function<void(const Quat&)>;

  RotationTweenCore(Getter getter, Setter setter, const Vec3& endEuler, float durationOrSpeed,
                    RotateMode mode);

 protected:
  bool Startup() override;
  void Apply(double fraction) override;

 private:
  Getter getter_;
  Setter setter_;
  Vec3 endSetting_;
  RotateMode mode_;
  Quat startRotation_{1, 0, 0, 0};
  Quat endRotation_{1, 0, 0, 0};
  Vec3 startEuler_{0.0f};
  Vec3 endEuler_{0.0f};
};

}  // namespace engine::tween::detail
