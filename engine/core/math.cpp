#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace engine::math {

Quat AngleAxis(float degrees, const Vec3& axis) {
  // glm's angleAxis is right-handed about the axis; in the left-handed frame a positive angle
  // about +Y turns +Z toward +X, which is glm's rotation about the same axis by the same angle
  // once points are expressed as (x, y, z). Check: rotating (0,0,1) by +90 about +Y in glm gives
  // (1,0,0), so no sign change is needed.
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat FromEuler(const Vec3& d) {
  const Quat qx = AngleAxis(d.x, Right());
  const Quat qy = AngleAxis(d.y, Up());
  const Quat qz = AngleAxis(d.z, Forward());
  return glm::normalize(qy * qx * qz);
}

static float Wrap360(float a) {
  float r = std::fmod(a, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

Vec3 ToEuler(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  // q = qy * qx * qz. With c and s the cosine and sine of half the x angle, P = (y + z) / 2 and
  // M = (y - z) / 2, its components pair up as
  //   w - qx = (c - s) cos P,   qy + qz = (c - s) sin P,
  //   w + qx = (c + s) cos M,   qy - qz = (c + s) sin M,
  // so x, P and M each come from one atan2 of well-scaled terms, exact at every pitch. (Taking x
  // from the asin of a matrix element instead, and y and z from elements that shrink with
  // cos x, loses digits as x nears +-90 and needs a gimbal branch long before the gimbal.)
  const float plus = std::sqrt((q.w + q.x) * (q.w + q.x) + (q.y - q.z) * (q.y - q.z));   // c + s
  const float minus = std::sqrt((q.w - q.x) * (q.w - q.x) + (q.y + q.z) * (q.y + q.z));  // c - s
  const float x = 2.0f * std::atan2(plus, minus) - glm::half_pi<float>();
  float sum = std::atan2(q.y + q.z, q.w - q.x);
  float difference = std::atan2(q.y - q.z, q.w + q.x);
  // At the gimbal (x = +-90) only y - z or y + z matters and the other half angle is noise; it is
  // chosen so that z is 0. Within this bound the choice moves the rotation by at most 2e-6 rad.
  constexpr float kGimbal = 1e-6f;
  if (minus < kGimbal) {
    sum = difference;
  } else if (plus < kGimbal) {
    difference = sum;
  }
  const float y = sum + difference;
  const float z = sum - difference;
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  const float len = glm::length(forwardIn);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = forwardIn / len;
  Vec3 r = glm::cross(upIn, f);
  if (glm::length(r) < 1e-6f) {
    r = glm::cross(std::abs(f.y) < 0.99f ? Up() : Forward(), f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
  // The difference rotation's half-angle through atan2 stays exact near zero, where acos of a
  // float dot product would not.
  const Quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  const float s = glm::length(Vec3(d.x, d.y, d.z));
  return glm::degrees(2.0f * std::atan2(s, std::abs(d.w)));
}

float Angle(const Vec3& a, const Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-9f || lb < 1e-9f) return 0.0f;
  const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return glm::degrees(std::acos(c));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  const Vec3 a = SafeNormalize(from), b = SafeNormalize(to);
  if (glm::length(a) < 0.5f || glm::length(b) < 0.5f) return Quat(1, 0, 0, 0);
  return glm::rotation(a, b);
}

Quat RotateTowards(const Quat& current, const Quat& target, float maxDelta) {
  const float angle = Angle(current, target);
  if (angle < 1e-5f) return target;
  const float t = std::min(1.0f, maxDelta / angle);
  return glm::normalize(glm::slerp(current, target, t));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDelta || dist < 1e-9f) return target;
  return current + d / dist * maxDelta;
}

float Repeat(float t, float length) {
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float a, float b) {
  float d = Repeat(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

float InverseLerp(float a, float b, float v) {
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

bool Approximately(float a, float b, float epsilon) {
  return std::abs(a - b) <= epsilon;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  const float l = glm::length(v);
  if (l <= maxLength || l < 1e-9f) return v;
  return v / l * maxLength;
}

Vec3 SafeNormalize(const Vec3& v) {
  const float l = glm::length(v);
  return l < 1e-9f ? Vec3(0) : v / l;
}

}  // namespace engine::math
