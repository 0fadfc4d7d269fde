#pragma once
// ValueTweenCore<T>: a tween of a value read through a getter and written through a setter.
// T is float, Vec2, Vec3, Vec4, Color or Quat (rotations take the shortest way; a relative end
// rotation is applied after the start rotation).

#include <functional>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/tween/tween_core.h"

namespace engine::tween::detail {

/// The value types a getter/setter tween takes.
template <class T>
inline constexpr bool kTweenable =
    std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
    std::is_same_v<T, Vec4> || std::is_same_v<T, Color> || std::is_same_v<T, Quat>;

template <class T>
class ValueTweenCore final : public TweenCore {
  static_assert(kTweenable<T>, "tweens take float, Vec2, Vec3, Vec4, Color or Quat values");

 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  ValueTweenCore(Getter getter, Setter setter, const T& end, float durationOrSpeed)
      : getter_(std::move(getter)), setter_(std::move(setter)), endSetting_(end) {
    duration = durationOrSpeed;
  }

  const T& StartValue() const { return start_; }
  const T& EndValue() const { return end_; }

 protected:
  bool Startup() override;
  void Apply(double fraction) override;

 private:
  Getter getter_;
  Setter setter_;
  T endSetting_;
  T start_{};
  T end_{};
};

extern template class ValueTweenCore<float>;
extern template class ValueTweenCore<Vec2>;
extern template class ValueTweenCore<Vec3>;
extern template class ValueTweenCore<Vec4>;
extern template class ValueTweenCore<Color>;
extern template class ValueTweenCore<Quat>;

}  // namespace engine::tween::detail
