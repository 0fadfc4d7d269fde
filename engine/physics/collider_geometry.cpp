#include "engine/physics/collider_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// First entry of a ray (local coordinates, unit direction) into a sphere at `c`; false when it
// starts inside, moves away or misses.
//
// The discriminant comes from the closest-approach vector, r^2 - |m - (m.d) d|^2, and not from
// (m.d)^2 - (|m|^2 - r^2): far from the sphere both of those terms are about the squared distance
// and their difference cancels in single precision (a 150-unit ray loses all the digits of a
// small sphere's radius). The entry is c / q with q = -b + sqrt(disc), which adds terms of one
// sign. The normal is built from the same closest-approach vector and normalised: rounding leaves
// a trace of the direction in that vector, far more than a unit normal may carry.
bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float& t, Vec3& n) {
  const Vec3 m = o - c;
  const float b = glm::dot(m, d);
  const float cc = glm::dot(m, m) - r * r;
  if (cc < 0.0f) return false;  // inside
  if (b > 0.0f) return false;   // outside and moving away
  const Vec3 closest = m - b * d;
  const float disc = r * r - glm::dot(closest, closest);
  if (disc < 0.0f) return false;
  const float root = std::sqrt(disc);
  const float q = root - b;
  t = q > 0.0f ? cc / q : 0.0f;
  const Vec3 surface = closest - root * d;
  n = r > 0.0f ? glm::normalize(surface) : -d;
  return true;
}

bool RayBox(const Vec3& o, const Vec3& d, const Vec3& h, float& t, Vec3& n) {
  float tmin = -kInf;
  float tmax = kInf;
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t1 = (-h[i] - o[i]) * inv;
    float t2 = (h[i] - o[i]) * inv;
    float sign = -1.0f;  // entering through the -h face when moving toward +
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    if (t1 > tmin) {
      tmin = t1;
      enterAxis = i;
      enterSign = sign;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  // No entering face ahead: the origin is inside (or the box is behind).
  if (enterAxis < 0 || tmin < 0.0f) return false;
  t = tmin;
  n = Vec3(0.0f);
  n[enterAxis] = enterSign;
  return true;
}

bool RayCapsule(const Vec3& o, const Vec3& d, float r, float hs, int axis, float& t, Vec3& n) {
  float best = kInf;
  Vec3 bestNormal(0.0f);
  // Side of the cylinder between the end spheres.
  Vec3 o2 = o, d2 = d;
  o2[axis] = 0.0f;
  d2[axis] = 0.0f;
  // Across the axis this is the sphere's problem in a plane: the discriminant comes from the
  // closest approach of the projected ray to the axis, for the same reason.
  const float a = glm::dot(d2, d2);
  if (a > 0.0f) {
    const float b = glm::dot(o2, d2);
    const float c = glm::dot(o2, o2) - r * r;
    const Vec3 closest = o2 - (b / a) * d2;
    const float disc = r * r - glm::dot(closest, closest);  // the quadratic's, divided by a
    if (disc >= 0.0f && c >= 0.0f && b <= 0.0f) {
      const float root = std::sqrt(disc / a);  // half the chord, in units of t
      const float q = a * root - b;
      const float tc = q > 0.0f ? c / q : 0.0f;
      const float along = o[axis] + tc * d[axis];
      if (along >= -hs && along <= hs) {
        best = tc;
        bestNormal = glm::normalize(r > 0.0f ? closest - root * d2 : -d2);
      }
    }
  }
  // The end spheres; the first entry into the union is the earliest entry into any part.
  for (float end : {-hs, hs}) {
    Vec3 c(0.0f);
    c[axis] = end;
    float ts = 0.0f;
    Vec3 ns;
    if (RaySphere(o, d, c, r, ts, ns) && ts < best) {
      best = ts;
      bestNormal = ns;
    }
  }
  if (best == kInf) return false;
  t = best;
  n = bestNormal;
  return true;
}

}  // namespace

bool ColliderGeometry::Contains(const Vec3& point) const {
  const Vec3 p = glm::transpose(rotation) * (point - center);
  switch (kind) {
    case ShapeKind::Box:
      return std::abs(p.x) < halfExtents.x && std::abs(p.y) < halfExtents.y &&
             std::abs(p.z) < halfExtents.z;
    case ShapeKind::Sphere:
      return glm::dot(p, p) < radius * radius;
    case ShapeKind::Capsule: {
      Vec3 q(0.0f);  // nearest point of the axis segment
      q[axis] = std::clamp(p[axis], -halfSegment, halfSegment);
      const Vec3 off = p - q;
      return glm::dot(off, off) < radius * radius;
    }
  }
  return false;
}

bool ColliderGeometry::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                               float& distance, Vec3& normal) const {
  const glm::mat3 inverse = glm::transpose(rotation);
  const Vec3 o = inverse * (origin - center);
  const Vec3 d = inverse * direction;
  float t = 0.0f;
  Vec3 n(0.0f);
  bool hit = false;
  switch (kind) {
    case ShapeKind::Box:
      hit = RayBox(o, d, halfExtents, t, n);
      break;
    case ShapeKind::Sphere:
      hit = RaySphere(o, d, Vec3(0.0f), radius, t, n);
      break;
    case ShapeKind::Capsule:
      // Inside the capsule: no hit, as for the other shapes.
      if (Contains(origin)) return false;
      hit = RayCapsule(o, d, radius, halfSegment, axis, t, n);
      break;
  }
  if (!hit || t > maxDistance) return false;
  distance = t;
  normal = rotation * n;
  return true;
}

void ColliderGeometry::Bounds(Vec3& min, Vec3& max) const {
  Vec3 extent(0.0f);
  switch (kind) {
    case ShapeKind::Box:
      for (int row = 0; row < 3; ++row)
        extent[row] = std::abs(rotation[0][row]) * halfExtents.x +
                      std::abs(rotation[1][row]) * halfExtents.y +
                      std::abs(rotation[2][row]) * halfExtents.z;
      break;
    case ShapeKind::Sphere:
      extent = Vec3(radius);
      break;
    case ShapeKind::Capsule: {
      const Vec3 a = rotation[axis];
      extent = glm::abs(a) * halfSegment + Vec3(radius);
      break;
    }
  }
  min = center - extent;
  max = center + extent;
}

}  // namespace engine
