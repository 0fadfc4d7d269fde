#pragma once
// Math helpers over glm for the engine's conventions: Y up, +Z forward, +X right (left-handed),
// angles in degrees at every interface, Euler angles applied in the order Z, then X, then Y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// An RGBA colour with components in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
  static Color Red() { return {1, 0, 0, 1}; }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
};

namespace math {

constexpr Vec3 Forward() {
  return {0, 0, 1};
}
constexpr Vec3 Up() {
  return {0, 1, 0};
}
constexpr Vec3 Right() {
  return {1, 0, 0};
}

/// Rotation from Euler degrees (x, y, z), applied Z first, then X, then Y.
Quat FromEuler(const Vec3& degrees);
/// Euler degrees (each in 0..360) of a rotation; the inverse of FromEuler at every pitch. x is
/// within 0..90 or 270..360; at the gimbal (x = 90 or 270) z is 0.
Vec3 ToEuler(const Quat& q);
/// Rotation that turns +Z to `forward` with `up` as near as possible to +Y of the result.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up());
/// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
/// Angle in degrees between two directions.
float Angle(const Vec3& a, const Vec3& b);
/// Rotation by `degrees` about `axis` (left-handed: positive turns +Z toward +X about +Y).
Quat AngleAxis(float degrees, const Vec3& axis);
/// Shortest rotation turning direction `from` onto `to`.
Quat FromToRotation(const Vec3& from, const Vec3& to);
/// Moves `current` toward `target` by at most `maxDelta` degrees.
Quat RotateTowards(const Quat& current, const Quat& target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float Repeat(float t, float length);
/// Difference b - a of two angles in degrees, wrapped into -180..180.
float DeltaAngle(float a, float b);
float Clamp01(float v);
float InverseLerp(float a, float b, float v);
bool Approximately(float a, float b, float epsilon = 1e-5f);
/// Vector of length at most `maxLength`.
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
/// Normalised copy, or zero for a (near) zero vector.
Vec3 SafeNormalize(const Vec3& v);

}  // namespace math
}  // namespace engine
