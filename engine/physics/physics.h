#pragma once
// Physics: the game-facing entry points of the physics service on the current engine: ray casts,
// layers by name, gravity.
//
//   if (auto hit = Physics::Raycast(origin, direction, 150.0f, LayerMask::GetMask("Default")))
//     Use(hit->collider, hit->distance);

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/ray.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// The nearest hit of a ray from `origin` along `direction` (any length) within `maxDistance`
  /// against the colliders on the layers of `mask`; nothing when it meets none. A collider that
  /// contains the origin is not hit.
  static std::optional<RaycastHit> Raycast(
      const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
      LayerMask mask = LayerMask::DefaultRaycastLayers(),
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// The same along a ray (a camera's screen ray, for example).
  static std::optional<RaycastHit> Raycast(
      const Ray& ray, float maxDistance = kInfinity,
      LayerMask mask = LayerMask::DefaultRaycastLayers(),
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Raycast(ray.origin, ray.direction, maxDistance, mask, triggers);
  }

  /// Layer number of `name`, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// Name of `layer`; empty when unnamed.
  static const std::string& LayerToName(int layer);
  /// Whether colliders on layers `a` and `b` touch each other (project settings).
  static bool LayersCollide(int a, int b);
  static LayerMask DefaultRaycastLayers() { return LayerMask::DefaultRaycastLayers(); }

  static Vec3 GetGravity();
  static void SetGravity(const Vec3& gravity);
  /// Makes the world re-read every pose now (queries and steps already do when poses changed).
  static void SyncTransforms();
};

}  // namespace engine
