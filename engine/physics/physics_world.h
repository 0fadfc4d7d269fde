#pragma once
// PhysicsWorld: the engine system that owns the Bullet world. Colliders and rigid bodies
// register with it while they are enabled and active; it steps the simulation in the engine's
// physics steps (Phase::FixedWorld): first kinematic bodies and moved colliders take their
// transforms' poses, then the world steps, then dynamic bodies write their poses to their
// transforms (parents before children), then trigger contacts are reported.
//
// Ray casts walk the trees of Bullet's broadphase nearest box first, stopping at the nearest hit
// so far, and test the candidates exactly (ColliderGeometry).
// Before a query or a step the world re-reads the poses of the colliders and bodies whose
// transforms changed since it last did (it watches their transforms, see PoseWatcher), so a
// query always sees current poses, and resting ones cost nothing however many there are.

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/raycast_hit.h"
#include "engine/runtime/engine.h"

class btDbvtBroadphase;
struct btDbvtNode;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
struct BodySlot;
struct ColliderSlot;
struct ObjectSlots;

class PhysicsWorld : public EngineSystem, private PoseWatcher {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  /// The world of the current engine (created on first use).
  static PhysicsWorld& Current();

  void RunPhase(Phase phase) override;

  /// One physics step of `dt` seconds (the engine calls it from its physics steps).
  void Step(float dt);

  /// The nearest collider on a layer of `mask` that the ray from `origin` along `direction`
  /// meets within `maxDistance` (any length; infinity for no limit). Rays that start inside a
  /// collider do not hit that collider; a zero direction hits nothing.
  std::optional<RaycastHit> Raycast(
      const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Re-reads every collider's and body's pose from its transform now.
  void SyncTransforms();
  /// Re-reads poses if any transform changed since the last time.
  void EnsureSynced();

  const Vec3& GetGravity() const { return gravity_; }
  void SetGravity(const Vec3& gravity);

  int ColliderCount() const { return static_cast<int>(colliders_.size()); }
  int BodyCount() const { return static_cast<int>(bodies_.size()); }
  /// Number of trigger contacts currently in progress.
  int TriggerContactCount() const { return static_cast<int>(contacts_.size()); }

  /// The Bullet world itself, for tools and benchmarks; do not add or remove objects through it.
  btDiscreteDynamicsWorld& BulletWorld() { return *world_; }

  // Registration, called by Collider and Rigidbody.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  /// Rebuilds the physics of one object after a change of layer, shape, trigger flag or
  /// kinematic flag; takes effect for the next query or step.
  void Rebuild(SceneObject& object);
  /// Applies a body's mass, gravity and drag settings.
  void ApplyBodySettings(Rigidbody& body);
  /// The exact world shape of a registered collider (poses synced).
  const ColliderSlot& SlotOf(const Collider& collider);

 private:
  struct TriggerPair {
    Collider* a;
    Collider* b;
  };
  using PairKey = std::pair<int, int>;

  void Detach(ObjectSlots& slots);
  void Attach(SceneObject& object, ObjectSlots& slots);
  void BuildShape(ColliderSlot& slot);
  void PlaceCollider(ColliderSlot& slot, bool inWorld);
  void WriteBackBodies();
  /// Re-reads the poses of every collider and body (`all`), or of those whose transforms
  /// changed since the last sync.
  void SyncMoved(bool all);
  /// The watched transform of an object with physics may have moved: its slots are synced next.
  void OnPoseChanged(void* data) override;
  ObjectSlots& SlotsOf(SceneObject& owner);
  void Forget(std::unordered_map<const SceneObject*, std::unique_ptr<ObjectSlots>>::iterator it);
  void ProcessTriggers();
  void DispatchTrigger(const TriggerPair& pair, bool enter);
  void DropContactsOf(const Collider& collider);

  Engine& engine_;
  std::unique_ptr<btCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::vector<std::unique_ptr<ColliderSlot>> colliders_;
  std::vector<std::unique_ptr<BodySlot>> bodies_;
  std::unordered_map<const SceneObject*, std::unique_ptr<ObjectSlots>> objects_;
  // Objects whose transforms changed since the last sync, in the order they changed.
  std::vector<ObjectSlots*> moved_;
  // Listed objects that left physics before the sync that reads the list.
  std::vector<std::unique_ptr<ObjectSlots>> forgotten_;
  std::map<PairKey, TriggerPair> contacts_;
  std::vector<std::pair<const btDbvtNode*, float>> rayStack_;
  Vec3 gravity_;
  int insertedSinceOptimize_ = 0;
  // Leaves of the broadphase's tree of resting proxies when it was last rebuilt.
  int restingLeavesAtOptimize_ = 0;
  bool dirty_ = true;
};

}  // namespace engine
