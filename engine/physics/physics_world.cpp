#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <btBulletDynamicsCommon.h>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_slots.h"
#include "engine/physics/resting_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Bullet's smallest sensible shape size; the exact geometry keeps the true size.
constexpr float kMinShapeSize = 1.0e-4f;

// Carries no scale: btTransform holds rotation and origin here, so scale has to be built into the
// shapes and child offsets instead.
btTransform Pose(const Vec3& p, const Quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// An exact comparison, so even the smallest move counts. A quaternion and its negation are the
// same rotation but compare as different, which costs one needless re-placement. Scale is left out
// because callers check it first.
bool SamePose(const PoseCache& a, const Vec3& p, const Quat& q) {
  return a.position == p && a.rotation.x == q.x && a.rotation.y == q.y && a.rotation.z == q.z &&
         a.rotation.w == q.w;
}

std::uint64_t AncestryOf(const SceneObject& object) {
  std::uint64_t hash = 1469598103934665603ull;
  for (const SceneObject* o = object.Parent(); o != nullptr; o = o->Parent())
    hash = (hash ^ reinterpret_cast<std::uintptr_t>(o)) * 1099511628211ull;
  return hash;
}

// A root object has depth 0, its child 1, and so on; WriteBackBodies sorts by this.
int DepthOf(const SceneObject& object) {
  int depth = 0;
  for (const SceneObject* o = object.Parent(); o != nullptr; o = o->Parent()) ++depth;
  return depth;
}

// Who may touch whom: the layer matrix (proxy group and mask), then the body rules: nothing
// happens between two objects without a body, two non-trigger colliders meet only when one of
// them is dynamic, the parts of one object never meet each other, and a collider without a body
// never meets a body on one of its object's parents (it moves with that body).
struct FilterCallback : btOverlapFilterCallback {
  struct Info {
    const SceneObject* owner = nullptr;
    bool hasBody = false;
    bool dynamic = false;
    bool trigger = false;
  };

  // Relies on the user index to tell what the user pointer refers to, so both must be set before
  // an object enters the world. A proxy with neither index keeps the defaults: no owner and no
  // body.
  static Info InfoOf(const btBroadphaseProxy* proxy) {
    Info info;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == nullptr) return info;
    if (object->getUserIndex() == kBodySlot) {
      const auto* body = static_cast<const BodySlot*>(object->getUserPointer());
      // The trigger flag stays false for a body because Attach keeps triggers out of its compound.
      info.owner = body->owner;
      info.hasBody = true;
      info.dynamic = !object->isStaticOrKinematicObject();
    } else if (object->getUserIndex() == kColliderSlot) {
      const auto* slot = static_cast<const ColliderSlot*>(object->getUserPointer());
      info.owner = slot->owner;
      // Among standalone collider objects, this is true just for a trigger riding on its object's
      // body. The dynamic flag stays false, as such objects are static or kinematic.
      info.hasBody = slot->body != nullptr;
      info.trigger = slot->trigger;
    }
    return info;
  }

  // Strictly below: an object is not below itself.
  static bool IsBelow(const SceneObject* object, const SceneObject* ancestor) {
    for (const SceneObject* o = object->Parent(); o != nullptr; o = o->Parent())
      if (o == ancestor) return true;
    return false;
  }

  // Bullet asks this instead of doing its own group and mask test once the callback is installed,
  // so the layer check has to be made here, in both directions.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
    if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
    const Info a = InfoOf(p0);
    const Info b = InfoOf(p1);
    if (a.owner == b.owner) return false;
    // Two pieces of static scenery stop here, even if one of them is a trigger.
    if (!a.hasBody && !b.hasBody) return false;
    if (!a.hasBody && IsBelow(a.owner, b.owner)) return false;
    if (!b.hasBody && IsBelow(b.owner, a.owner)) return false;
    // At least one side has a body by now, so a trigger also meets kinematic bodies. Without a
    // trigger, a kinematic body against static scenery gives false on the next line, since neither
    // side is dynamic.
    if (a.trigger || b.trigger) return true;
    return a.dynamic || b.dynamic;
  }
};

// The narrow phase of a ray cast: exact tests against the colliders of the candidates the
// broadphase walk finds, keeping the nearest hit.
struct NearestRay {
  Vec3 origin;
  Vec3 direction;
  // 1 / direction per axis: an infinity where the direction is 0, which puts the slab at
  // -infinity..infinity when the origin lies within it and empty when it lies outside.
  Vec3 inverse;
  // Per axis, whether the ray runs toward smaller values (the box's far side is then its min).
  bool negative[3] = {false, false, false};
  unsigned mask = 0;
  bool hitTriggers = true;
  float best = 0.0f;
  Vec3 bestNormal{0.0f};
  const ColliderSlot* bestSlot = nullptr;
#if defined(__SSE2__)
  __m128 originLanes_;
  __m128 inverseLanes_;
  __m128 negativeLanes_;  // all bits set in the lanes of `negative` axes
#endif

  void Aim(const Vec3& from, const Vec3& unitDirection) {
    origin = from;
    direction = unitDirection;
    for (int i = 0; i < 3; ++i) {
      inverse[i] = 1.0f / direction[i];
      negative[i] = std::signbit(inverse[i]);
    }
#if defined(__SSE2__)
    originLanes_ = _mm_setr_ps(origin.x, origin.y, origin.z, 0.0f);
    inverseLanes_ = _mm_setr_ps(inverse.x, inverse.y, inverse.z, 0.0f);
    negativeLanes_ = _mm_castsi128_ps(
        _mm_setr_epi32(negative[0] ? -1 : 0, negative[1] ? -1 : 0, negative[2] ? -1 : 0, 0));
#endif
  }

  // Entry distance of the ray into a bounding box, within [0, best] (inclusive at both ends).
  // The near and far planes of each slab are chosen by the direction's sign, so there is no
  // swap and no early return per axis. An origin on a slab plane with a zero direction gives
  // 0 * infinity, a NaN, which the comparisons below pass over: the slab then holds the ray,
  // as it does. Each plane's distance is one subtraction and one multiplication, and the
  // vector form gives the same bits as the scalar one (the same operations per lane; a
  // maximum or minimum keeps its second operand on a NaN or a tie, as the scalar form keeps
  // what it had).
  bool Enters(const btDbvtVolume& box, float& entry) const {
#if defined(__SSE2__)
    const __m128 lo = _mm_loadu_ps(&box.Mins()[0]);
    const __m128 hi = _mm_loadu_ps(&box.Maxs()[0]);
    const __m128 nearPlane =
        _mm_or_ps(_mm_and_ps(negativeLanes_, hi), _mm_andnot_ps(negativeLanes_, lo));
    const __m128 farPlane =
        _mm_or_ps(_mm_and_ps(negativeLanes_, lo), _mm_andnot_ps(negativeLanes_, hi));
    const __m128 a = _mm_mul_ps(_mm_sub_ps(nearPlane, originLanes_), inverseLanes_);
    const __m128 b = _mm_mul_ps(_mm_sub_ps(farPlane, originLanes_), inverseLanes_);
    const __m128 in = _mm_max_ps(a, _mm_setzero_ps());
    const __m128 out = _mm_min_ps(b, _mm_set1_ps(best));
    // Over the three axes only (the fourth lane is padding).
    const __m128 in01 = _mm_max_ps(_mm_shuffle_ps(in, in, _MM_SHUFFLE(1, 1, 1, 1)), in);
    const __m128 out01 = _mm_min_ps(_mm_shuffle_ps(out, out, _MM_SHUFFLE(1, 1, 1, 1)), out);
    const float t0 = _mm_cvtss_f32(_mm_max_ps(_mm_movehl_ps(in, in), in01));
    const float t1 = _mm_cvtss_f32(_mm_min_ps(_mm_movehl_ps(out, out), out01));
#else
    const btVector3& lo = box.Mins();
    const btVector3& hi = box.Maxs();
    float t0 = 0.0f;
    float t1 = best;
    for (int i = 0; i < 3; ++i) {
      const float nearPlane = negative[i] ? hi[i] : lo[i];
      const float farPlane = negative[i] ? lo[i] : hi[i];
      const float a = (nearPlane - origin[i]) * inverse[i];
      const float b = (farPlane - origin[i]) * inverse[i];
      t0 = t0 < a ? a : t0;
      t1 = b < t1 ? b : t1;
    }
#endif
    entry = t0;
    return t0 <= t1;
  }

  void Test(const ColliderSlot& slot) {
    // The shift binds before the `&`: for layer 3, a mask of binary 1000 shifts to 1 and passes.
    if ((mask >> slot.layer & 1u) == 0) return;
    if (slot.trigger && !hitTriggers) return;
    float t = 0.0f;
    Vec3 n;
    if (!slot.geometry.Raycast(origin, direction, best, t, n)) return;
    // The first hit is taken even at exactly the maximum distance. After that a hit must be
    // strictly nearer, so on a tie the collider tested first stays.
    if (bestSlot != nullptr && t >= best) return;
    best = t;
    bestNormal = n;
    bestSlot = &slot;
  }

  // Leaves stand for Bullet objects, whose bounds are looser than the shapes, so reaching a leaf
  // proves nothing yet. A body's leaf covers its whole compound, and each member is tested on its
  // own so that the hit names a collider.
  void Visit(const btDbvtNode* leaf) {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kColliderSlot) {
      Test(*static_cast<const ColliderSlot*>(object->getUserPointer()));
    } else if (object->getUserIndex() == kBodySlot) {
      const auto* body = static_cast<const BodySlot*>(object->getUserPointer());
      // Members share their body's layer, so one test can rule them all out.
      if ((mask >> body->layer & 1u) == 0) return;
      for (const ColliderSlot* member : body->members) Test(*member);
    }
  }

  // Walks one of the broadphase's trees nearest box first; the search distance shrinks to the
  // nearest hit so far, so boxes behind it are never opened. The nearer child of two is
  // walked at once rather than pushed and popped again.
  void Walk(const btDbvtNode* root, std::vector<std::pair<const btDbvtNode*, float>>& stack) {
    float entry = 0.0f;
    if (root == nullptr || !Enters(root->volume, entry)) return;
    stack.clear();
    stack.emplace_back(root, entry);
    while (!stack.empty()) {
      auto [node, enteredAt] = stack.back();
      stack.pop_back();
      for (;;) {
        if (enteredAt > best) break;
        if (node->isleaf()) {
          Visit(node);
          break;
        }
        float e0 = 0.0f, e1 = 0.0f;
        const bool in0 = Enters(node->childs[0]->volume, e0);
        const bool in1 = Enters(node->childs[1]->volume, e1);
        if (in0 && in1) {
          // The nearer child next, the farther one kept for later.
          if (e0 <= e1) {
            stack.emplace_back(node->childs[1], e1);
            node = node->childs[0];
            enteredAt = e0;
          } else {
            stack.emplace_back(node->childs[0], e0);
            node = node->childs[1];
            enteredAt = e1;
          }
        } else if (in0) {
          node = node->childs[0];
          enteredAt = e0;
        } else if (in1) {
          node = node->childs[1];
          enteredAt = e1;
        } else {
          break;
        }
      }
    }
  }
};

// Bullet's damping is the share of velocity lost per second; drag is the share lost per step
// of one second's worth of `dt` steps.
btScalar DampingFor(float drag, float dt) {
  // Bullet scales velocity by (1 - damping)^dt in a step, and the goal is a factor of 1 - drag *
  // dt, hence the power of 1 / dt. With drag 1 and dt 0.02 the factor is 0.98, and 0.98^50 is
  // about 0.364, so damping is about 0.636. Once drag * dt reaches 1 the damping is 1 and a single
  // step stops the body.
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  const float perStep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), gravity_(PhysicsLayers::Get().DefaultGravity()) {
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<RestingAwareWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                               configuration_.get());
  filter_ = std::make_unique<FilterCallback>();
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(gravity_));
  // Static colliders are placed by this class when they move; Bullet updates only active ones.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  contacts_.clear();
  for (auto& [object, slots] : objects_) {
    Detach(*slots);
    slots->owner->GetTransform().SetPoseWatcher(nullptr, nullptr);
  }
  for (auto& slot : colliders_) {
    slot->collider->world_ = nullptr;
    slot->collider->slot_ = nullptr;
  }
  for (auto& slot : bodies_) {
    slot->rigidbody->world_ = nullptr;
    slot->rigidbody->slot_ = nullptr;
    slot->rigidbody->body_ = nullptr;
  }
  objects_.clear();
  colliders_.clear();
  bodies_.clear();
  world_.reset();
}

PhysicsWorld& PhysicsWorld::Current() {
  return Engine::Current().GetSystem<PhysicsWorld>();
}

void PhysicsWorld::RunPhase(Phase phase) {
  if (phase == Phase::FixedWorld) Step(engine_.GetClock().fixedDeltaTime);
}

// ---- Registration ---------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
  if (collider.slot_ != nullptr) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &collider;
  slot->owner = &collider.GetSceneObject();
  slot->index = colliders_.size();
  collider.world_ = this;
  collider.slot_ = slot.get();
  ObjectSlots& objectSlots = SlotsOf(*slot->owner);
  slot->records = &objectSlots;
  objectSlots.colliders.push_back(slot.get());
  colliders_.push_back(std::move(slot));
  Rebuild(collider.GetSceneObject());
}

void PhysicsWorld::Remove(Collider& collider) {
  ColliderSlot* slot = collider.slot_;
  if (slot == nullptr) return;
  DropContactsOf(collider);
  SceneObject* owner = slot->owner;
  auto it = objects_.find(owner);
  ObjectSlots& slots = *it->second;
  Detach(slots);
  slots.colliders.erase(std::find(slots.colliders.begin(), slots.colliders.end(), slot));
  collider.world_ = nullptr;
  collider.slot_ = nullptr;
  const size_t index = slot->index;
  std::swap(colliders_[index], colliders_.back());
  colliders_[index]->index = index;
  colliders_.pop_back();
  if (slots.colliders.empty() && slots.body == nullptr) {
    Forget(it);
  } else {
    Attach(*owner, slots);
  }
}

void PhysicsWorld::Add(Rigidbody& rigidbody) {
  if (rigidbody.slot_ != nullptr) return;
  SceneObject& owner = rigidbody.GetSceneObject();
  ObjectSlots* slots = &SlotsOf(owner);
  if (slots->body != nullptr) {
    Log::Warning("An object takes one Rigidbody in physics; this one is ignored", &rigidbody);
    return;
  }
  auto slot = std::make_unique<BodySlot>();
  slot->rigidbody = &rigidbody;
  slot->owner = &owner;
  slot->records = slots;
  slot->index = bodies_.size();
  slot->compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(rigidbody.mass_, nullptr, slot->compound.get());
  slot->body = std::make_unique<btRigidBody>(info);
  slot->body->setUserIndex(kBodySlot);
  slot->body->setUserPointer(slot.get());
  slot->body->setFlags(slot->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  slot->body->setSleepingThresholds(0.05f, 0.05f);
  rigidbody.world_ = this;
  rigidbody.slot_ = slot.get();
  rigidbody.body_ = slot->body.get();
  slots->body = slot.get();
  bodies_.push_back(std::move(slot));
  Rebuild(owner);
}

void PhysicsWorld::Remove(Rigidbody& rigidbody) {
  BodySlot* slot = rigidbody.slot_;
  if (slot == nullptr) return;
  SceneObject* owner = slot->owner;
  auto it = objects_.find(owner);
  ObjectSlots& slots = *it->second;
  Detach(slots);
  slots.body = nullptr;
  rigidbody.world_ = nullptr;
  rigidbody.slot_ = nullptr;
  rigidbody.body_ = nullptr;
  const size_t index = slot->index;
  std::swap(bodies_[index], bodies_.back());
  bodies_[index]->index = index;
  bodies_.pop_back();
  if (slots.colliders.empty()) {
    Forget(it);
  } else {
    Attach(*owner, slots);
  }
}

// Does nothing for an object without physics. The slots and the btRigidBody are kept, so a dynamic
// body's velocity survives a rebuild.
void PhysicsWorld::Rebuild(SceneObject& object) {
  auto it = objects_.find(&object);
  if (it == objects_.end()) return;
  Detach(*it->second);
  Attach(object, *it->second);
}

// Takes the group out of Bullet but leaves it registered. Calling it on a group that is already
// detached is harmless, as inWorld and the null objects record what is left to remove.
void PhysicsWorld::Detach(ObjectSlots& slots) {
  if (BodySlot* body = slots.body) {
    if (body->inWorld) world_->removeRigidBody(body->body.get());
    body->inWorld = false;
    for (ColliderSlot* member : body->members) member->body = nullptr;
    body->members.clear();
    // A fresh compound each time: Bullet's compound keeps stale bounds after child removal.
    body->compound = std::make_unique<btCompoundShape>(false);
    // The body still pointed to the old compound, which the assignment above has just freed.
    body->body->setCollisionShape(body->compound.get());
  }
  for (ColliderSlot* slot : slots.colliders) {
    // The world keeps a raw pointer, so the object has to be removed before it is reset.
    if (slot->object) world_->removeCollisionObject(slot->object.get());
    slot->object.reset();
    slot->body = nullptr;
  }
}

// Expects a detached group. Shapes are built first, then the body gathers the solid ones into its
// compound, then whatever remains gets a collision object of its own. The poses stored here are
// what SyncTransforms later compares against.
void PhysicsWorld::Attach(SceneObject& object, ObjectSlots& slots) {
  const PhysicsLayers& layers = PhysicsLayers::Get();
  const int layer = object.GetLayer();
  // The shift is unsigned so that layer 31 works too; the layer must lie in 0 to 31.
  const int group = static_cast<int>(1u << layer);
  const int mask = static_cast<int>(layers.CollisionMask(layer));
  const Transform& transform = object.GetTransform();
  const Vec3 position = transform.GetPosition();
  const Quat rotation = transform.GetRotation();
  const Vec3 scale = transform.GetLossyScale();

  for (ColliderSlot* slot : slots.colliders) {
    slot->layer = layer;
    slot->trigger = slot->collider->IsTrigger();
    slot->pose = {position, rotation, scale};
    slot->ancestry = AncestryOf(object);
    slot->geometry = slot->collider->ComputeGeometry();
    BuildShape(*slot);
  }

  if (BodySlot* body = slots.body) {
    Rigidbody& rb = *body->rigidbody;
    body->layer = layer;
    body->pose = {position, rotation, scale};
    for (ColliderSlot* slot : slots.colliders) {
      // A trigger needs its own no-response flag, which one part of a compound cannot have.
      if (slot->trigger) continue;
      // The offset is in the body's own axes, unrotated, with scale multiplied in per axis: centre
      // (0, 1, 0) under scale (2, 3, 2) becomes (0, 3, 0).
      const Vec3 offset = scale * slot->collider->GetCenter();
      body->compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)),
                                    slot->shape.get());
      // Added in step with addChildShape, so a member's index equals its child index;
      // ProcessTriggers relies on that.
      body->members.push_back(slot);
      slot->body = body;
    }
    btRigidBody& bt = *body->body;
    const btTransform pose = Pose(position, rotation);
    bt.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms, so
    // setting both makes this a placement rather than a movement.
    bt.setInterpolationWorldTransform(pose);
    int flags = bt.getCollisionFlags();
    if (rb.isKinematic_) {
      // Mass 0 makes Bullet mark the body static; a kinematic body must not be, or Bullet
      // would not work out the velocity it is moved at.
      bt.setMassProps(0.0f, btVector3(0, 0, 0));
      // The flags are read again because setMassProps has just changed them.
      flags = (bt.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
              ~btCollisionObject::CF_STATIC_OBJECT;
      bt.setCollisionFlags(flags);
      bt.setLinearVelocity(btVector3(0, 0, 0));
      bt.setAngularVelocity(btVector3(0, 0, 0));
      bt.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      bt.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      // Applies to a body that was kinematic until now. A plain setActivationState does not
      // replace DISABLE_DEACTIVATION, so it is forced, and the body can sleep again.
      if (bt.getActivationState() == DISABLE_DEACTIVATION) bt.forceActivationState(ACTIVE_TAG);
    }
    // Needs the compound's children for the inertia, so it comes after they are added. Its
    // non-zero mass also clears the static flag on a dynamic body before the body enters the
    // world.
    ApplyBodySettings(rb);
    bt.setInterpolationLinearVelocity(bt.getLinearVelocity());
    bt.setInterpolationAngularVelocity(bt.getAngularVelocity());
    world_->addRigidBody(&bt, group, mask);
    ++insertedSinceOptimize_;
    world_->updateSingleAabb(&bt);  // with Bullet's contact margin, as for the colliders below
    body->inWorld = true;
  }

  for (ColliderSlot* slot : slots.colliders) {
    // Solid colliders of an object with a body are already in the compound.
    if (slots.body != nullptr && !slot->trigger) continue;
    slot->body = slots.body;  // a trigger riding on the object's body
    auto co = std::make_unique<btCollisionObject>();
    co->setCollisionShape(slot->shape.get());
    co->setUserIndex(kColliderSlot);
    co->setUserPointer(slot);
    int flags = co->getCollisionFlags();
    if (slot->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (slots.body != nullptr) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      // Bullet skips pairs in which both sides are inactive, so the trigger is kept active to go
      // on meeting sleeping bodies and static objects.
      co->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      // Static colliders are re-placed by this class when they move (see PlaceCollider).
      co->forceActivationState(ISLAND_SLEEPING);
    }
    co->setCollisionFlags(flags);
    slot->object = std::move(co);
    // Passes false because the object has no broadphase entry yet whose bounds could be updated.
    PlaceCollider(*slot, false);
    world_->addCollisionObject(slot->object.get(), group, mask);
    ++insertedSinceOptimize_;
    // Bounds with Bullet's contact margin: a ray grazing a face must still reach the exact test.
    world_->updateSingleAabb(slot->object.get());
  }
}

// Sizes are raised to the minimum for Bullet's shapes alone; slot.geometry is left as it is, and
// ray casts use that.
void PhysicsWorld::BuildShape(ColliderSlot& slot) {
  const ColliderGeometry& g = slot.geometry;
  switch (g.kind) {
    case ShapeKind::Box: {
      const Vec3 half = glm::max(g.halfExtents, Vec3(kMinShapeSize));
      // With half extents (1, 0.2, 1) the margin becomes 0.1 * 0.2 = 0.02; from a smallest half
      // extent of 0.4 upwards it is 0.04.
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The default margin rounds corners and breaks tiny boxes; keep it small against the size.
      box->setMargin(std::min(0.04f, 0.1f * std::min({half.x, half.y, half.z})));
      slot.shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere:
      slot.shape = std::make_unique<btSphereShape>(std::max(g.radius, kMinShapeSize));
      break;
    case ShapeKind::Capsule: {
      const float r = std::max(g.radius, kMinShapeSize);
      // Bullet's capsule height is the distance between the cap centres, without the caps: radius
      // 0.5 and half segment 0.5 give h = 1 and a capsule 2 long.
      const float h = 2.0f * g.halfSegment;
      if (g.axis == 0) {
        slot.shape = std::make_unique<btCapsuleShapeX>(r, h);
      } else if (g.axis == 2) {
        slot.shape = std::make_unique<btCapsuleShapeZ>(r, h);
      } else {
        slot.shape = std::make_unique<btCapsuleShape>(r, h);
      }
      break;
    }
  }
}

// Uses the world-space centre and rotation in slot.geometry, so that must be recomputed first. A
// compound member has no object of its own and is skipped; its body carries it.
void PhysicsWorld::PlaceCollider(ColliderSlot& slot, bool inWorld) {
  if (!slot.object) return;
  slot.object->setWorldTransform(
      Pose(slot.geometry.center, glm::quat_cast(slot.geometry.rotation)));
  slot.object->setInterpolationWorldTransform(slot.object->getWorldTransform());
  // Bullet refreshes the bounds of active objects only, and static colliders are put to sleep, so
  // a moved one would keep its old bounds.
  if (inWorld) world_->updateSingleAabb(slot.object.get());
}

void PhysicsWorld::ApplyBodySettings(Rigidbody& rigidbody) {
  BodySlot* slot = rigidbody.slot_;
  if (slot == nullptr) return;
  btRigidBody& bt = *slot->body;
  const float dt = engine_.GetClock().fixedDeltaTime;
  // The conversion depends on the step length, so the damping fits the fixedDeltaTime read here.
  bt.setDamping(DampingFor(rigidbody.drag_, dt), DampingFor(rigidbody.angularDrag_, dt));
  bt.setGravity(rigidbody.useGravity_ ? ToBt(gravity_) : btVector3(0, 0, 0));
  // A kinematic body keeps the zero mass given to it in Attach.
  if (!rigidbody.isKinematic_) {
    // Bullet treats a mass of 0 as static, so the mass is kept just above it.
    const float mass = std::max(rigidbody.mass_, 1.0e-7f);
    btVector3 inertia(0, 0, 0);
    if (slot->compound->getNumChildShapes() > 0) {
      slot->compound->calculateLocalInertia(mass, inertia);
    } else {
      // A body without colliders moves like a small ball.
      inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    }
    bt.setMassProps(mass, inertia);
    bt.updateInertiaTensor();
  }
  // A sleeping body would not react to new gravity or mass until something else woke it.
  bt.activate(true);
}

// Syncing may rebuild the object but keeps the slot, so the reference stays valid until the
// collider is removed. Its contents can change with a later sync.
const ColliderSlot& PhysicsWorld::SlotOf(const Collider& collider) {
  if (collider.slot_ == nullptr) throw EngineError("The collider is not in a physics world");
  EnsureSynced();
  return *collider.slot_;
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
  // Bodies ignore the world's gravity, so each must be given the new value; this also wakes them.
  for (auto& body : bodies_) ApplyBodySettings(*body->rigidbody);
}

// ---- Poses ----------------------------------------------------------------------------------

void PhysicsWorld::EnsureSynced() {
  if (dirty_) {
    SyncMoved(true);
  } else if (!moved_.empty()) {
    SyncMoved(false);
  }
}

void PhysicsWorld::SyncTransforms() {
  SyncMoved(true);
}

ObjectSlots& PhysicsWorld::SlotsOf(SceneObject& owner) {
  std::unique_ptr<ObjectSlots>& slots = objects_[&owner];
  if (!slots) {
    slots = std::make_unique<ObjectSlots>();
    slots->owner = &owner;
    owner.GetTransform().SetPoseWatcher(this, slots.get());
  }
  return *slots;
}

void PhysicsWorld::Forget(
    std::unordered_map<const SceneObject*, std::unique_ptr<ObjectSlots>>::iterator it) {
  ObjectSlots* slots = it->second.get();
  slots->owner->GetTransform().SetPoseWatcher(nullptr, nullptr);
  // A listed object stays listed, emptied, until the next sync: no search through the list.
  if (slots->moved) {
    slots->colliders.clear();
    slots->body = nullptr;
    forgotten_.push_back(std::move(it->second));
  }
  objects_.erase(it);
}

void PhysicsWorld::OnPoseChanged(void* data) {
  auto* slots = static_cast<ObjectSlots*>(data);
  if (slots->moved) return;
  slots->moved = true;
  moved_.push_back(slots);
}

void PhysicsWorld::SyncMoved(bool all) {
  std::vector<BodySlot*> bodies;
  std::vector<ColliderSlot*> colliders;
  if (all) {
    for (auto& body : bodies_) bodies.push_back(body.get());
    for (auto& slot : colliders_) colliders.push_back(slot.get());
  } else {
    size_t listed = 0;
    for (ObjectSlots* slots : moved_) {
      if (slots->body == nullptr && slots->colliders.empty()) continue;  // forgotten since
      // Reading the pose here keeps the rule that a pose's next change is reported again.
      (void)slots->owner->GetTransform().GetPosition();
      listed += slots->colliders.size() + 1;
    }
    // In the lists' order, as a walk over every slot meets them: Bullet's broadphase keeps the
    // order its bounds were updated in. Many moves: one pass over the lists; few: a sort.
    if (listed * 8 > bodies_.size() + colliders_.size()) {
      for (auto& body : bodies_)
        if (body->records->moved) bodies.push_back(body.get());
      for (auto& slot : colliders_)
        if (slot->records->moved) colliders.push_back(slot.get());
    } else {
      for (ObjectSlots* slots : moved_) {
        if (slots->body != nullptr) bodies.push_back(slots->body);
        colliders.insert(colliders.end(), slots->colliders.begin(), slots->colliders.end());
      }
      auto byIndex = [](const auto* a, const auto* b) { return a->index < b->index; };
      std::sort(bodies.begin(), bodies.end(), byIndex);
      std::sort(colliders.begin(), colliders.end(), byIndex);
    }
  }
  for (ObjectSlots* slots : moved_) slots->moved = false;
  moved_.clear();
  forgotten_.clear();

  std::vector<SceneObject*> rescaled;
  for (BodySlot* body : bodies) {
    if (!body->inWorld) continue;
    const Transform& t = body->owner->GetTransform();
    // The only change since the step wrote the pose was that write.
    if (!all && t.WorldChangedAt() <= body->writtenAt) continue;
    const Vec3 position = t.GetPosition();
    const Quat rotation = t.GetRotation();
    if (t.GetLossyScale() != body->pose.scale) {
      rescaled.push_back(body->owner);
      continue;
    }
    if (SamePose(body->pose, position, rotation)) continue;
    body->pose.position = position;
    body->pose.rotation = rotation;
    btRigidBody& bt = *body->body;
    bt.setWorldTransform(Pose(position, rotation));
    if (!bt.isKinematicObject()) {
      // Code moved a dynamic body's transform: the body is placed there, keeping its velocity.
      bt.setInterpolationWorldTransform(bt.getWorldTransform());
      bt.activate(true);
    }
    world_->updateSingleAabb(&bt);
  }
  for (ColliderSlot* slot : colliders) {
    const Transform& t = slot->owner->GetTransform();
    const Vec3 position = t.GetPosition();
    const Quat rotation = t.GetRotation();
    // A new scale rebuilds the shapes; new parents may change which bodies it may touch.
    if (t.GetLossyScale() != slot->pose.scale || AncestryOf(*slot->owner) != slot->ancestry) {
      rescaled.push_back(slot->owner);
      continue;
    }
    if (SamePose(slot->pose, position, rotation)) continue;
    slot->pose.position = position;
    slot->pose.rotation = rotation;
    slot->geometry = slot->collider->ComputeGeometry();
    PlaceCollider(*slot, true);
  }
  // In the order found (not by address), so that a run rebuilds the same way every time.
  for (size_t i = 0; i < rescaled.size(); ++i)
    if (std::find(rescaled.begin(), rescaled.begin() + static_cast<long>(i), rescaled[i]) ==
        rescaled.begin() + static_cast<long>(i))
      Rebuild(*rescaled[i]);
  dirty_ = false;
}

void PhysicsWorld::WriteBackBodies() {
  std::vector<std::pair<int, BodySlot*>> moved;
  for (auto& body : bodies_) {
    const btRigidBody& bt = *body->body;
    if (!body->inWorld || bt.isStaticOrKinematicObject() || !bt.isActive()) continue;
    moved.emplace_back(DepthOf(*body->owner), body.get());
  }
  // Parents first, so that a child's world pose is set against its parent's new pose.
  std::stable_sort(moved.begin(), moved.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, body] : moved) {
    const btTransform& pose = body->body->getWorldTransform();
    Transform& t = body->owner->GetTransform();
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    // Remember what the transform reports, so the next sync sees no move by code.
    body->pose.position = t.GetPosition();
    body->pose.rotation = t.GetRotation();
    body->writtenAt = t.WorldChangedAt();
  }
}

// ---- Step -----------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  if (dt <= 0.0f) return;
  EnsureSynced();
  // After many insertions (a scene load) rebuild the broadphase trees top-down once: the trees
  // that insertion grows answer ray casts noticeably slower. Subtrees of up to 8 leaves are built
  // bottom-up: Bullet's default of 128 (btDbvtBroadphase::optimize) takes time cubic in that
  // size, about 6 ms for a level's 1,100 static colliders, for trees that cast no faster.
  if (insertedSinceOptimize_ > 256 && insertedSinceOptimize_ > ColliderCount() / 4) {
    for (btDbvt& tree : broadphase_->m_sets) tree.optimizeTopDown(8);
    insertedSinceOptimize_ = 0;
  }
  world_->stepSimulation(dt, 0, dt);
  // Bullet moves proxies that stopped moving into its tree of resting ones a few steps after
  // they came, one insertion at a time, which builds a looser tree than a top-down build and
  // makes ray casts open more boxes; once many have arrived, that tree is rebuilt as well, with
  // subtrees of up to 32 leaves built bottom-up: 0.3 ms for a level's 1,100 resting colliders,
  // 4 ms for 10,000, once, for casts that walk about 10 % fewer boxes than with 8.
  btDbvt& resting = broadphase_->m_sets[1];
  restingLeavesAtOptimize_ = std::min(restingLeavesAtOptimize_, resting.m_leaves);
  const int arrived = resting.m_leaves - restingLeavesAtOptimize_;
  if (arrived > 256 && arrived > resting.m_leaves / 4) {
    resting.optimizeTopDown(32);
    restingLeavesAtOptimize_ = resting.m_leaves;
  }
  WriteBackBodies();
  ProcessTriggers();
}

// ---- Triggers -------------------------------------------------------------------------------

void PhysicsWorld::ProcessTriggers() {
  // Gathers the pairs touching now; the difference from contacts_ gives the exits and enters. The
  // map is ordered by instance ids, which fixes the order of callbacks within each group.
  std::map<PairKey, TriggerPair> now;
  auto colliderOf = [](const btCollisionObject* object, int childIndex) -> Collider* {
    if (object->getUserIndex() == kColliderSlot)
      return static_cast<const ColliderSlot*>(object->getUserPointer())->collider;
    const auto* body = static_cast<const BodySlot*>(object->getUserPointer());
    if (body->members.empty()) return nullptr;
    // A child index outside the member list, such as -1, falls back to the first member.
    const size_t i = childIndex >= 0 && static_cast<size_t>(childIndex) < body->members.size()
                         ? static_cast<size_t>(childIndex)
                         : 0;
    return body->members[i]->collider;
  };
  const int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    const btCollisionObject* a = manifold->getBody0();
    const btCollisionObject* b = manifold->getBody1();
    if (a->hasContactResponse() && b->hasContactResponse()) continue;  // no trigger involved
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      // Bullet also keeps points that are close but still apart; a distance of 0 or less means
      // touching or overlapping.
      if (point.getDistance() > 0.0f) continue;
      Collider* ca = colliderOf(a, point.m_index0);
      Collider* cb = colliderOf(b, point.m_index1);
      if (ca == nullptr || cb == nullptr || ca == cb) continue;
      // Smaller id first, so 7 against 3 and 3 against 7 share one key. Further points of the same
      // pair are ignored by emplace.
      if (ca->GetInstanceId() > cb->GetInstanceId()) std::swap(ca, cb);
      now.emplace(PairKey(ca->GetInstanceId(), cb->GetInstanceId()), TriggerPair{ca, cb});
    }
  }
  std::vector<TriggerPair> exits;
  std::vector<TriggerPair> enters;
  for (const auto& [key, pair] : contacts_)
    if (now.find(key) == now.end()) exits.push_back(pair);
  for (const auto& [key, pair] : now)
    if (contacts_.find(key) == contacts_.end()) enters.push_back(pair);
  // Replaced before any callback runs, because a callback can remove a collider and so reach
  // contacts_ through DropContactsOf.
  contacts_ = std::move(now);
  // Callbacks may disable, deactivate or destroy colliders; those contacts end unreported.
  for (const TriggerPair& pair : exits) DispatchTrigger(pair, false);
  for (const TriggerPair& pair : enters) DispatchTrigger(pair, true);
}

void PhysicsWorld::DispatchTrigger(const TriggerPair& pair, bool enter) {
  const std::shared_ptr<ObjectControl> controlA = pair.a->Control();
  const std::shared_ptr<ObjectControl> controlB = pair.b->Control();
  // Evaluated anew before each callback. The slot_ test also ends the pair when a collider is
  // merely unregistered rather than destroyed.
  auto live = [&] {
    return IsAlive(controlA) && IsAlive(controlB) && pair.a->slot_ != nullptr &&
           pair.b->slot_ != nullptr;
  };
  auto notify = [&](Collider& self, Collider& other) {
    // The component list is copied first, since a callback may add or remove components while it
    // is being walked.
    std::vector<std::pair<Component*, std::shared_ptr<ObjectControl>>> receivers;
    for (const auto& c : self.GetSceneObject().Components())
      receivers.emplace_back(c.get(), c->Control());
    for (auto& receiver : receivers) {
      // A plain variable, not a structured binding: the guards' lambdas capture it.
      Component* component = receiver.first;
      if (!live()) return;
      // A destroyed component is skipped on its own, while a dead collider above ends the whole
      // notification.
      if (!IsAlive(receiver.second)) continue;
      if (enter) {
        Engine::Guard(*component, "OnTriggerEnter", [&] { component->OnTriggerEnter(other); });
      } else {
        Engine::Guard(*component, "OnTriggerExit", [&] { component->OnTriggerExit(other); });
      }
    }
  };
  if (!live()) return;
  notify(*pair.a, *pair.b);
  if (!live()) return;
  notify(*pair.b, *pair.a);
}

void PhysicsWorld::DropContactsOf(const Collider& collider) {
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    // The collider may be on either side of the key, so the whole map is scanned.
    if (it->second.a == &collider || it->second.b == &collider) {
      it = contacts_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- Queries --------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, LayerMask mask,
                                                QueryTriggerInteraction triggers) {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance >= 0.0f) || mask.value == 0)
    return std::nullopt;
  EnsureSynced();
  NearestRay ray;
  ray.Aim(origin, direction / length);
  ray.mask = mask.value;
  ray.hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                        ? PhysicsLayers::Get().QueriesHitTriggers()
                        : triggers == QueryTriggerInteraction::Collide;
  ray.best = maxDistance;
  // Bullet's broadphase keeps moving proxies and resting ones in two trees.
  ray.Walk(broadphase_->m_sets[0].m_root, rayStack_);
  ray.Walk(broadphase_->m_sets[1].m_root, rayStack_);
  if (ray.bestSlot == nullptr) return std::nullopt;
  RaycastHit hit;
  hit.collider = ray.bestSlot->collider;
  hit.distance = ray.best;
  hit.point = origin + ray.direction * ray.best;
  hit.normal = ray.bestNormal;
  return hit;
}

}  // namespace engine
