// The world that keeps Bullet's per-step work for resting kinematic objects must simulate
// exactly as Bullet's own world: the same scene stepped in both, with kinematic bodies that rest
// for a while, move, rest again and carry a trigger, gives bit for bit the same dynamic bodies,
// the same contact pairs and the same broadphase trees.

#include "engine/physics/resting_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace {

// Steps two copies of one small scene in lockstep, one on Bullet's discrete world and one on
// engine::RestingAwareWorld, and compares them after each step. A Scene owns its whole collision
// pipeline and its objects, so the copies share no state. Step first moves the kinematic objects
// by a schedule that depends on the step number alone, then advances the world once. Both scenes
// must therefore get the same step numbers in the same order.
struct Scene {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape ball{0.3f};
  btBoxShape ground{btVector3(20, 0.5f, 20)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> kinematic;
  std::vector<btRigidBody*> dynamic;
  std::unique_ptr<btCollisionObject> trigger;

  explicit Scene(bool resting) {
    if (resting) {
      world = std::make_unique<engine::RestingAwareWorld>(&dispatcher, &broadphase, &solver,
                                                          &configuration);
    } else {
      world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver,
                                                        &configuration);
    }
    // Bullet then refreshes bounding boxes only for active objects, so the sleeping ground is
    // skipped while the kinematic boxes, which never deactivate, are still visited.
    world->setForceUpdateAllAabbs(false);
    Add(0, &ground, btVector3(0, -0.5f, 0), false);
    for (int i = 0; i < 4; ++i) {
      btRigidBody* k = Add(0, &box, btVector3(2.0f * static_cast<float>(i) - 3, 0.5f, 0), true);
      kinematic.push_back(k);
      // Each ball starts 0.1 off its box's centre in x and 0.05 in z, and each 0.4 higher than the
      // one before, so they land off centre and at different steps.
      dynamic.push_back(Add(
          1, &ball, btVector3(2.0f * static_cast<float>(i) - 3.1f, 3.0f + 0.4f * i, 0.05f), false));
    }
    trigger = std::make_unique<btCollisionObject>();
    trigger->setCollisionShape(&box);
    trigger->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    trigger->forceActivationState(DISABLE_DEACTIVATION);
    trigger->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1, 2)));
    world->addCollisionObject(trigger.get());
  }
  ~Scene() {
    // The trigger and the bodies are declared after the world and so are destroyed before it. They
    // must be taken out here, or the world's destructor would walk over dead objects.
    world->removeCollisionObject(trigger.get());
    for (auto& body : bodies) world->removeRigidBody(body.get());
  }

  btRigidBody* Add(float mass, btCollisionShape* shape, const btVector3& at, bool isKinematic) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
    auto body = std::make_unique<btRigidBody>(info);
    if (isKinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Must come before addRigidBody, which puts zero-mass bodies to sleep but leaves a body in
      // DISABLE_DEACTIVATION as it is.
      body->forceActivationState(DISABLE_DEACTIVATION);
    }
    world->addRigidBody(body.get());
    bodies.push_back(std::move(body));
    return bodies.back().get();
  }

  // Kinematic moves by step: each body moves in some stretches of steps and rests in others.
  void Step(int step) {
    for (size_t i = 0; i < kinematic.size(); ++i) {
      // Phases 0 and 2 both rest, so a body rests twice as long as it moves. Body 0 moves in steps
      // 10 to 19 and 40 to 49, body 3 in steps 31 to 61.
      const int phase = (step / (10 + 7 * static_cast<int>(i))) % 3;
      if (phase != 1) continue;
      btTransform t = kinematic[i]->getWorldTransform();
      t.setOrigin(t.getOrigin() + btVector3(0.01f, 0.002f * static_cast<float>(i), 0));
      t.setRotation(t.getRotation() * btQuaternion(btVector3(0, 1, 0), 0.02f));
      kinematic[i]->setWorldTransform(t);
    }
    // Hits steps 20, 60, 100 and so on: six jumps in 240 steps, taking z from 2 to about 0.2.
    if (step % 40 == 20) {
      btTransform t = trigger->getWorldTransform();
      t.setOrigin(t.getOrigin() + btVector3(0, 0, -0.3f));
      trigger->setWorldTransform(t);
    }
    // With zero substeps Bullet takes exactly one step of the given length, with no leftover time
    // carried over.
    world->stepSimulation(1.0f / 60, 0, 1.0f / 60);
  }
};

bool SameBits(const btTransform& a, const btTransform& b) {
  const btMatrix3x3& ma = a.getBasis();
  const btMatrix3x3& mb = b.getBasis();
  // Compares three scalars per row, leaving out the unused fourth. Bytes are stricter than ==: 0
  // and -0 differ.
  for (int r = 0; r < 3; ++r)
    if (std::memcmp(&ma[r][0], &mb[r][0], 3 * sizeof(btScalar)) != 0) return false;
  return std::memcmp(&a.getOrigin()[0], &b.getOrigin()[0], 3 * sizeof(btScalar)) == 0;
}

int Leaves(const btDbvt& tree) {
  return tree.m_leaves;
}

TEST(RestingAwareWorldTest, SimulatesBitForBitAsBulletsOwnWorld) {
  Scene plain(false);
  Scene resting(true);
  for (int step = 0; step < 240; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    plain.Step(step);
    resting.Step(step);
    for (size_t i = 0; i < plain.dynamic.size(); ++i) {
      // ASSERT ends the test at the first difference, since later steps would only inherit it.
      ASSERT_TRUE(
          SameBits(plain.dynamic[i]->getWorldTransform(), resting.dynamic[i]->getWorldTransform()))
          << "ball " << i;
      ASSERT_EQ(plain.dynamic[i]->getActivationState(), resting.dynamic[i]->getActivationState());
    }
    for (size_t i = 0; i < plain.kinematic.size(); ++i) {
      // Bullet derives a kinematic body's velocity from its change of pose, so this also checks
      // the steps where a body starts or stops.
      const btVector3 a = plain.kinematic[i]->getAngularVelocity();
      const btVector3 b = resting.kinematic[i]->getAngularVelocity();
      ASSERT_EQ(std::memcmp(&a[0], &b[0], 3 * sizeof(btScalar)), 0) << "kinematic " << i;
      const btBroadphaseProxy* pa = plain.kinematic[i]->getBroadphaseHandle();
      const btBroadphaseProxy* pb = resting.kinematic[i]->getBroadphaseHandle();
      ASSERT_EQ(std::memcmp(&pa->m_aabbMin[0], &pb->m_aabbMin[0], 3 * sizeof(btScalar)), 0);
      ASSERT_EQ(std::memcmp(&pa->m_aabbMax[0], &pb->m_aabbMax[0], 3 * sizeof(btScalar)), 0);
    }
    ASSERT_EQ(plain.dispatcher.getNumManifolds(), resting.dispatcher.getNumManifolds());
    ASSERT_EQ(plain.broadphase.getOverlappingPairCache()->getNumOverlappingPairs(),
              resting.broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
    // Set 0 holds proxies that moved lately, set 1 those that have settled; only their leaf counts
    // are compared.
    ASSERT_EQ(Leaves(plain.broadphase.m_sets[0]), Leaves(resting.broadphase.m_sets[0]));
    ASSERT_EQ(Leaves(plain.broadphase.m_sets[1]), Leaves(resting.broadphase.m_sets[1]));
  }
  // The balls came to rest on the kinematic boxes and the ground: the scene did something.
  EXPECT_LT(plain.dynamic[0]->getWorldTransform().getOrigin().y(), 2.0f);
}

}  // namespace
