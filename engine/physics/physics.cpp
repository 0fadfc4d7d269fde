/*
 * Forwards the static game-facing calls: ray casts, gravity and pose syncing go to
 * PhysicsWorld::Current(), layer lookups to the PhysicsLayers table. No state is kept here, so
 * each call acts on whichever world or table is current at that moment.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance, LayerMask mask,
                                           QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, mask, triggers);
}

// Needs no physics world, but may trigger the first load of the layer settings.
int Physics::NameToLayer(std::string_view name) {
  return PhysicsLayers::Get().NameToLayer(name);
}

const std::string& Physics::LayerToName(int layer) {
  return PhysicsLayers::Get().LayerToName(layer);
}

bool Physics::LayersCollide(int a, int b) {
  return PhysicsLayers::Get().LayersCollide(a, b);
}

Vec3 Physics::GetGravity() {
  return PhysicsWorld::Current().GetGravity();
}

void Physics::SetGravity(const Vec3& gravity) {
  PhysicsWorld::Current().SetGravity(gravity);
}

void Physics::SyncTransforms() {
  PhysicsWorld::Current().SyncTransforms();
}

}  // namespace engine
