/*
 * Skips repeated work for kinematic objects by comparing their present state with a record of the
 * last computation. The records lie in kept_, and an object finds its own through Bullet's second
 * user index, which this world therefore claims for itself. One record has two independent halves:
 * updateAabbs fills and tests the bounds, saveKinematicState the velocities. Removing an object
 * from the world frees its record for reuse.
 */
#include "engine/physics/resting_world.h"

#include <cstring>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace engine {
namespace {

// Bit for bit (a zero's sign included), the three components.
bool Same(const btVector3& a, const btVector3& b) {
  // Only three scalars are compared because btVector3 carries a fourth that is not part of the
  // vector. Comparing with == would treat 0 and -0 as equal, and the results could then differ in
  // their bits.
  return std::memcmp(&a[0], &b[0], 3 * sizeof(btScalar)) == 0;
}
// Bit for bit, the three rows and the origin.
bool Same(const btTransform& a, const btTransform& b) {
  return Same(a.getBasis()[0], b.getBasis()[0]) && Same(a.getBasis()[1], b.getBasis()[1]) &&
         Same(a.getBasis()[2], b.getBasis()[2]) && Same(a.getOrigin(), b.getOrigin());
}

// The broadphase's stage lists, as its own updates keep them.
void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
  // links[0] is the previous item and links[1] the next. An item without a previous one is the
  // head, so the list itself must move on. The item's own links stay stale until ListAppend sets
  // them.
  if (item->links[0] != nullptr) {
    item->links[0]->links[1] = item->links[1];
  } else {
    list = item->links[1];
  }
  if (item->links[1] != nullptr) item->links[1]->links[0] = item->links[0];
}
// The item goes in at the front: appending A to a list that starts with B gives A, B.
void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list != nullptr) list->links[0] = item;
  list = item;
}

}  // namespace

// The base class holds the broadphase as a general interface; the typed pointer is kept to reach
// its stage lists. It is not owned here.
RestingAwareWorld::RestingAwareWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
                                     btConstraintSolver* solver,
                                     btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      broadphase_(broadphase) {}

// A negative index means no record yet. A freed slot is reset before reuse, so that nothing of its
// former object can match. The returned reference holds only until a later call grows kept_.
RestingAwareWorld::Kept& RestingAwareWorld::KeptOf(btCollisionObject& object) {
  int index = object.getUserIndex2();
  if (index < 0) {
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
      kept_[static_cast<size_t>(index)] = Kept{};
    } else {
      index = static_cast<int>(kept_.size());
      kept_.emplace_back();
    }
    object.setUserIndex2(index);
  }
  return kept_[static_cast<size_t>(index)];
}

// Setting the index back to -1 makes a second call do nothing. That matters because Bullet's
// removeCollisionObject passes rigid bodies on to removeRigidBody, and without it the same slot
// would be freed twice and shared by two objects.
void RestingAwareWorld::Forget(btCollisionObject& object) {
  if (object.getUserIndex2() < 0) return;
  free_.push_back(object.getUserIndex2());
  object.setUserIndex2(-1);
}

void RestingAwareWorld::removeCollisionObject(btCollisionObject* object) {
  Forget(*object);
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void RestingAwareWorld::removeRigidBody(btRigidBody* body) {
  Forget(*body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

// True when the object's bounds would come out as the broadphase holds them, and updating
// them would move nothing in its tree of moving objects.
bool RestingAwareWorld::BoundsStand(btCollisionObject& object) {
  if (object.getUserIndex2() < 0) return false;
  const Kept& kept = kept_[static_cast<size_t>(object.getUserIndex2())];
  if (!kept.bounds || kept.shape != object.getCollisionShape() ||
      !Same(kept.boundsPose, object.getWorldTransform()))
    return false;
  auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
  // STAGECOUNT marks a proxy in the tree of resting objects. Only the full update moves it back to
  // the moving tree.
  if (proxy == nullptr || proxy->stage == btDbvtBroadphase::STAGECOUNT) return false;
  // The proxy's bounds may have been set by another path since they were recorded, so they are
  // checked too.
  if (!Same(proxy->m_aabbMin, kept.min) || !Same(proxy->m_aabbMax, kept.max)) return false;
  // The limit is on the squared diagonal, so a diagonal of 1e6 units or more is left to Bullet's
  // own handling of oversized bounds. Written as a negated less-than, the test also rejects NaN.
  if (!((kept.max - kept.min).length2() < btScalar(1e12))) return false;
  return proxy->leaf->volume.Contain(btDbvtVolume::FromMM(kept.min, kept.max));
}

void RestingAwareWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    if (!object->isKinematicObject()) {
      updateSingleAabb(object);
      continue;
    }
    if (BoundsStand(*object)) {
      // What the broadphase's update does for bounds its tree already holds.
      auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
      // The broadphase counts update calls, including those that move nothing in the tree.
      ++broadphase_->m_updates_call;
      // Must come before the stage changes, as the old stage selects the list the proxy is in.
      // Left in an old stage's list, the proxy would later be moved to the resting tree.
      ListRemove(proxy, broadphase_->m_stageRoots[proxy->stage]);
      proxy->stage = broadphase_->m_stageCurrent;
      ListAppend(proxy, broadphase_->m_stageRoots[broadphase_->m_stageCurrent]);
      continue;
    }
    updateSingleAabb(object);
    Kept& kept = KeptOf(*object);
    kept.bounds = true;
    kept.boundsPose = object->getWorldTransform();
    kept.shape = object->getCollisionShape();
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    kept.min = proxy->m_aabbMin;
    kept.max = proxy->m_aabbMax;
  }
}

void RestingAwareWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (body == nullptr || body->getActivationState() == ISLAND_SLEEPING ||
        !body->isKinematicObject())
      continue;
    // A motion state could supply a new pose during the save, so such bodies are not skipped.
    if (body->getMotionState() == nullptr && timeStep != 0) {
      Kept& kept = KeptOf(*body);
      // The same two poses and step give the same velocities, which the body still has.
      if (kept.velocity && kept.step == timeStep &&
          Same(kept.velocityPose, body->getWorldTransform()) &&
          Same(body->getInterpolationWorldTransform(), body->getWorldTransform()) &&
          Same(body->getLinearVelocity(), kept.linear) &&
          Same(body->getAngularVelocity(), kept.angular) &&
          Same(body->getInterpolationLinearVelocity(), kept.linear) &&
          Same(body->getInterpolationAngularVelocity(), kept.angular))
        continue;
      // Read before the save, which sets the interpolation pose to the world pose. A body moved
      // from 0 to 1 in a step of 0.02 gets speed 50, and that result must not be reused. The next
      // step finds both poses at 1 and gives zero, which is kept, and the step after that can
      // skip.
      const bool fromRest = Same(body->getInterpolationWorldTransform(), body->getWorldTransform());
      body->saveKinematicState(timeStep);
      kept.velocity = fromRest;
      kept.step = timeStep;
      kept.velocityPose = body->getWorldTransform();
      kept.linear = body->getLinearVelocity();
      kept.angular = body->getAngularVelocity();
      continue;
    }
    body->saveKinematicState(timeStep);
  }
}

}  // namespace engine
