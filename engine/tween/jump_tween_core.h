#pragma once
// JumpTweenCore: a tween of a position that travels to its end while hopping: the easing moves
// it along the straight line from start to end, and on top of that it rises and falls `jumps`
// times, each hop a parabola whose top lies `height` units above the line (world up). A
// speed-based jump reads units per second along the line.

#include <functional>

#include "engine/core/math.h"
#include "engine/tween/tween_core.h"

namespace engine::tween::detail {

class JumpTweenCore final : public TweenCore {
 public:
  using Getter = std::function<Vec3()>;
  using Setter = std::function<void(const Vec3&)>;

  JumpTweenCore(Getter getter, Setter setter, const Vec3& end, float height, int jumps,
                float durationOrSpeed);

 protected:
  bool Startup() override;
  void Apply(double fraction) override;

 private:
  Getter getter_;
  Setter setter_;
  Vec3 endSetting_;
  float height_;
  int jumps_;
  Vec3 start_{0.0f};
  Vec3 end_{0.0f};
};

}  // namespace engine::tween::detail
