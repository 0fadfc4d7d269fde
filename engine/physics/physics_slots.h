#pragma once
// Internal to engine/physics: the physics world's record of each registered collider and body,
// and what a Bullet collision object's user pointer leads back to. Not for other areas.

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"
#include "engine/physics/collider_geometry.h"

namespace engine {

class CharacterJoint;
class Collider;
class Rigidbody;
class SceneObject;
struct BodySlot;
struct ObjectSlots;

/// User index of a Bullet collision object: what its user pointer points at.
enum SlotKind : int { kColliderSlot = 1, kBodySlot = 2 };

/// The object pose a slot's Bullet state and geometry were built for.
struct PoseCache {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1.0f};
};

struct ColliderSlot {
  Collider* collider = nullptr;
  SceneObject* owner = nullptr;
  ObjectSlots* records = nullptr;  // the owner's records
  int layer = 0;
  bool trigger = false;
  /// Exact world shape, the narrow phase of ray casts.
  ColliderGeometry geometry;
  PoseCache pose;
  /// Hash of the object's chain of parents: a change means the contact rules may have changed.
  std::uint64_t ancestry = 0;
  std::unique_ptr<btCollisionShape> shape;
  /// Own collision object for static colliders and triggers; null for the members of a body.
  std::unique_ptr<btCollisionObject> object;
  /// The body of the same object (as a member of its shape, or as a trigger riding on it).
  BodySlot* body = nullptr;
  size_t index = 0;  // in the world's list
};

struct BodySlot {
  Rigidbody* rigidbody = nullptr;
  SceneObject* owner = nullptr;
  ObjectSlots* records = nullptr;  // the owner's records
  int layer = 0;
  PoseCache pose;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  /// The non-trigger colliders that make up the body's shape, in compound child order.
  std::vector<ColliderSlot*> members;
  bool inWorld = false;
  /// The transform's change mark when the step last wrote the body's pose to it: that change
  /// is the body's own, not a move by code.
  unsigned long long writtenAt = 0;
  size_t index = 0;  // in the world's list
};

/// One joint: its Bullet constraint while it holds its two bodies.
struct JointSlot {
  CharacterJoint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  /// The bodies the constraint links (while it exists).
  BodySlot* own = nullptr;
  BodySlot* connected = nullptr;
  /// The joint's frame in each body, taken when it started holding. A body rebuilt while held
  /// (a new layer, scale or shape) gets its constraint back on the same frames, so the rest pose
  /// stays the one the joint started from.
  btTransform frameInOwn;
  btTransform frameInConnected;
  bool framed = false;
};

/// The physics records of one scene object.
struct ObjectSlots {
  SceneObject* owner = nullptr;
  std::vector<ColliderSlot*> colliders;
  BodySlot* body = nullptr;
  /// Listed among the objects whose poses the next sync reads.
  bool moved = false;
};

}  // namespace engine
