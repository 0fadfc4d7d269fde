#pragma once
// Internal to engine/physics: Bullet's discrete dynamics world, less the per-step work Bullet
// repeats for kinematic objects that did not move. Each step Bullet works out every active
// kinematic body's velocity from its last two poses and recomputes every active object's bounds
// for the broadphase. For a kinematic object whose pose, shape and results are exactly those of
// the last time, both give the same bits again, so this world keeps them and only does the
// broadphase's bookkeeping that the update would have done (the object stays in the tree of
// moving objects, in the same order), so that pairs, contacts and ray casts come out the same.

#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

class RestingAwareWorld : public btDiscreteDynamicsWorld {
 public:
  RestingAwareWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
                    btConstraintSolver* solver, btCollisionConfiguration* configuration);

  void updateAabbs() override;
  void removeCollisionObject(btCollisionObject* object) override;
  void removeRigidBody(btRigidBody* body) override;

 protected:
  void saveKinematicState(btScalar timeStep) override;

 private:
  // What the last bounds update and velocity computation of one kinematic object saw and gave.
  struct Kept {
    bool bounds = false;
    btTransform boundsPose = btTransform::getIdentity();
    const btCollisionShape* shape = nullptr;
    btVector3 min{0, 0, 0};
    btVector3 max{0, 0, 0};
    bool velocity = false;
    btScalar step = 0;
    btTransform velocityPose = btTransform::getIdentity();
    btVector3 linear{0, 0, 0};
    btVector3 angular{0, 0, 0};
  };
  Kept& KeptOf(btCollisionObject& object);
  bool BoundsStand(btCollisionObject& object);
  void Forget(btCollisionObject& object);

  btDbvtBroadphase* broadphase_;
  std::vector<Kept> kept_;
  std::vector<int> free_;
};

}  // namespace engine
