/*
 * Computes value tweens: Startup fixes both ends once, and Apply then writes the eased blend
 * between them through the setter. Startup has to come first, since until then both ends are
 * default values. The overloads of Lerp, Add and Distance supply the arithmetic of each value
 * type, so the two template methods need no special cases.
 */
#include "engine/tween/value_tween_core.h"

#include <cmath>

namespace engine::tween::detail {

namespace {

// Lerps written as a * (1 - t) + b * t, which gives exactly a at 0 and exactly b at 1.
float Mix(float a, float b, float t) {
  return a * (1.0f - t) + b * t;
}

float Lerp(float a, float b, float t) {
  return Mix(a, b, t);
}
template <int N>
glm::vec<N, float, glm::defaultp> Lerp(const glm::vec<N, float, glm::defaultp>& a,
                                       const glm::vec<N, float, glm::defaultp>& b, float t) {
  return a * (1.0f - t) + b * t;
}
Color Lerp(const Color& a, const Color& b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
Quat Lerp(const Quat& a, const Quat& b, float t) {
  // The ends are returned as given: slerp rounds, and to take the shorter arc it may negate a
  // quaternion, which would give -b at 1.
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return glm::slerp(a, b, t);  // the shorter arc; overshooting easings extrapolate along it
}

float Add(float a, float b) {
  return a + b;
}
template <int N>
glm::vec<N, float, glm::defaultp> Add(const glm::vec<N, float, glm::defaultp>& a,
                                      const glm::vec<N, float, glm::defaultp>& b) {
  return a + b;
}
Color Add(const Color& a, const Color& b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
Quat Add(const Quat& a, const Quat& b) {
  // Normalising removes the rounding drift of the product, as slerp expects unit quaternions.
  return glm::normalize(a * b);
}

float Distance(float a, float b) {
  return std::abs(b - a);
}
template <int N>
float Distance(const glm::vec<N, float, glm::defaultp>& a,
               const glm::vec<N, float, glm::defaultp>& b) {
  return glm::length(b - a);
}
float Distance(const Color& a, const Color& b) {
  return std::sqrt((b.r - a.r) * (b.r - a.r) + (b.g - a.g) * (b.g - a.g) +
                   (b.b - a.b) * (b.b - a.b) + (b.a - a.a) * (b.a - a.a));
}
float Distance(const Quat& a, const Quat& b) {
  return math::Angle(a, b);
}

}  // namespace

template <class T>
bool ValueTweenCore<T>::Startup() {
  start_ = getter_ ? getter_() : T{};
  end_ = relative ? Add(start_, endSetting_) : endSetting_;
  // Here duration still holds a speed and is replaced by seconds: from 2 to 10 at speed 4 gives 8
  // / 4 = 2. This needs the resolved end_, so it follows the relative step.
  if (speedBased) duration = duration > 0 ? Distance(start_, end_) / duration : 0.0f;
  return true;
}

template <class T>
void ValueTweenCore<T>::Apply(double fraction) {
  // An easing above 1 overshoots the end: from 10 to 20 at 1.1 writes 21.
  if (setter_) setter_(Lerp(start_, end_, Evaluate(ease, static_cast<float>(fraction))));
}

// The template bodies are visible only here, so each type declared extern in the header must be
// instantiated here to link.
template class ValueTweenCore<float>;
template class ValueTweenCore<Vec2>;
template class ValueTweenCore<Vec3>;
template class ValueTweenCore<Vec4>;
template class ValueTweenCore<Color>;
template class ValueTweenCore<Quat>;

}  // namespace engine::tween::detail
