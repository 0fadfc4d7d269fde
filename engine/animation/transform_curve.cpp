/*
 * Samples keyframe curves at a clip time. Both evaluators first ask Segment for the pair of keys
 * around the time, then blend them as the interpolation mode says. The keys must be in increasing
 * time, because the segment is found by binary search.
 */
#include "engine/animation/transform_curve.h"

#include <algorithm>

namespace engine {
namespace {

// The segment of `keys` around `time`: keys[index] .. keys[index + 1] at fraction `u`. Returns
// false when `time` lies outside the keys (then `index` is the key that holds).
bool Segment(const std::vector<CurveKey>& keys, float time, size_t& index, float& u) {
  // The keys must not be empty; both callers check that first. A curve with a single key is
  // settled by these two tests.
  if (time <= keys.front().time) {
    index = 0;
    return false;
  }
  if (time >= keys.back().time) {
    index = keys.size() - 1;
    return false;
  }
  // Finds the first key later than `time`, so the one before it starts the segment. With keys at
  // 0, 1 and 3, time 1.5 finds the key at 3, giving index 1 and u = 0.5 / 2 = 0.25.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const CurveKey& k) { return t < k.time; });
  index = static_cast<size_t>(it - keys.begin()) - 1;
  const float span = keys[index + 1].time - keys[index].time;
  u = span > 0 ? (time - keys[index].time) / span : 1.0f;
  return true;
}

}  // namespace

Vec3 TransformCurve::Evaluate(float time) const {
  if (keys.empty()) return Vec3(0.0f);
  size_t i = 0;
  float u = 0;
  if (!Segment(keys, time, i, u)) return keys[i].value;
  const Vec3& a = keys[i].value;
  const Vec3& b = keys[i + 1].value;
  switch (interpolation) {
    case CurveInterpolation::Constant:
      return a;
    case CurveInterpolation::Linear:
      return a + (b - a) * u;
    case CurveInterpolation::Smooth: {
      // Catmull-Rom through the neighbouring keys; the ends repeat their key.
      const Vec3& p0 = i > 0 ? keys[i - 1].value : a;
      const Vec3& p3 = i + 2 < keys.size() ? keys[i + 2].value : b;
      const float u2 = u * u;
      const float u3 = u2 * u;
      // With two keys, 0 and 10, the repeated ends give 5 at u = 0.5, but about 2.03 at u = 0.25,
      // where Linear gives 2.5.
      return 0.5f * ((2.0f * a) + (-p0 + b) * u + (2.0f * p0 - 5.0f * a + 4.0f * b - p3) * u2 +
                     (-p0 + 3.0f * a - 3.0f * b + p3) * u3);
    }
  }
  return a;
}

Quat TransformCurve::EvaluateRotation(float time) const {
  // Without keys the result is the identity rotation; the quaternion's w comes first.
  if (keys.empty()) return Quat(1, 0, 0, 0);
  size_t i = 0;
  float u = 0;
  if (!Segment(keys, time, i, u)) return math::FromEuler(keys[i].value);
  const Quat a = math::FromEuler(keys[i].value);
  const Quat b = math::FromEuler(keys[i + 1].value);
  switch (interpolation) {
    case CurveInterpolation::Constant:
      return a;
    case CurveInterpolation::Linear:
      return glm::normalize(glm::slerp(a, b, u));
    case CurveInterpolation::Smooth:
      // The fraction is eased so that the turn slows to a stop at each key: u = 0.25 becomes
      // 0.15625, while 0, 0.5 and 1 stay put. Neighbouring keys play no part here, unlike in
      // Evaluate.
      return glm::normalize(glm::slerp(a, b, u * u * (3.0f - 2.0f * u)));
  }
  return a;
}

}  // namespace engine
