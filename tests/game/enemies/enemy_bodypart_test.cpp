// Hit zones: a hit pushes the bone and is passed on with the same record; disabled zones and
// zones without a rigid body ignore hits, the latter reported once with its path.

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/enemies/enemy_bodypart.h"
#include "tests/game/enemies/enemies_test_support.h"
#include "tests/support/expect_near.h"

namespace enemies_test {
namespace {

using Enemy::EnemyBodypart;
using engine::Vec3;
using testing_support::ExpectNear;
using Weapon::WeaponHit;

class BodypartTest : public ActorTest {
 protected:
  // Builds a fresh Grunt with a Head zone on each call. Without a body, bone is left as it was, so
  // it is null only if no earlier call in the same test asked for one.
  EnemyBodypart& Part(bool withBody, bool kinematic) {
    engine::SceneObject& enemy = Create("Grunt");
    engine::SceneObject& head = Child(enemy, "Head");
    head.AddComponent<engine::SphereCollider>();
    if (withBody) {
      bone = &head.AddComponent<engine::Rigidbody>();
      // Mass 2 turns the impulse of 5 into a speed of 2.5, and with gravity off only a hit can
      // move the bone.
      bone->SetMass(2);
      bone->SetUseGravity(false);
      bone->SetKinematic(kinematic);
    }
    auto& part = head.AddComponent<EnemyBodypart>();
    // Reads the bone's velocity inside the event, so a push applied after the event would show up
    // here as the old velocity and fail the test.
    part.OnTriggered().Subscribe([this](WeaponHit hit) {
      heard.push_back(hit);
      if (bone != nullptr) velocityAtEvent = bone->GetVelocity();
    });
    return part;
  }
  static WeaponHit Hit() {
    WeaponHit hit({0, 1, -5}, {0, 0, 1}, {0, 1, 0});
    hit.impulse = 5;
    hit.handler = Weapon::Ammo::WeaponAbility::Freeze;
    return hit;
  }

  engine::Rigidbody* bone = nullptr;
  std::vector<WeaponHit> heard;
  // Starts at a value no case expects, so an event that never ran cannot pass for the animated
  // bone's zero velocity.
  Vec3 velocityAtEvent{-1.0f};
};

TEST_F(BodypartTest, AHitPushesTheBoneFirstAndPassesTheSameRecordOn) {
  struct Case {
    const char* name;
    bool kinematic;
    Vec3 velocity;
  };
  // The free bone gets 5 / 2 = 2.5 along z. The kinematic one takes the same hit and keeps zero
  // velocity, yet still passes the record on.
  for (const Case& c : {Case{"free bone", false, {0, 0, 2.5f}},  // impulse / mass
                        Case{"animated bone", true, {0, 0, 0}}}) {
    SCOPED_TRACE(c.name);
    // Both cases share one fixture, so the first case's record would otherwise make the second
    // count 2.
    heard.clear();
    EnemyBodypart& part = Part(true, c.kinematic);
    part.Trigger(Hit());
    ASSERT_EQ(heard.size(), 1u);
    ExpectNear(heard[0].dst, Vec3(0, 1, 0));
    ExpectNear(heard[0].dir, Vec3(0, 0, 1));
    EXPECT_EQ(heard[0].impulse, 5.0f);
    EXPECT_EQ(heard[0].handler, Weapon::Ammo::WeaponAbility::Freeze);
    ExpectNear(velocityAtEvent, c.velocity);
  }
}

TEST_F(BodypartTest, ADisabledZoneIgnoresHitsInFlight) {
  EnemyBodypart& part = Part(true, false);
  part.SetEnabled(false);
  EXPECT_FALSE(part.Enabled());
  part.Trigger(Hit());
  EXPECT_TRUE(heard.empty());
  ExpectNear(bone->GetVelocity(), Vec3(0.0f));
  part.SetEnabled(true);
  EXPECT_TRUE(part.IsEnabled());
  part.Trigger(Hit());
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(BodypartTest, AZoneWithoutARigidBodyIgnoresHitsAndSaysSoOnce) {
  EnemyBodypart& part = Part(false, false);
  part.Trigger(Hit());
  part.Trigger(Hit());
  EXPECT_TRUE(heard.empty());
  // The whole error list is compared, so a second report from the second hit would fail here.
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Hit zone 'Grunt/Head' has no rigid body: its hits are ignored"});
}

TEST_F(BodypartTest, ItIsAShootTargetAimedAtItsOwnTransform) {
  EnemyBodypart& part = Part(true, true);
  const IShootTarget& target = part;
  EXPECT_TRUE(target.EmitHitMarker());
  part.emitHitMarker = false;
  EXPECT_FALSE(target.EmitHitMarker());
  EXPECT_EQ(target.Target(), &part.GetTransform());
  EXPECT_TRUE(target.Enabled());
}

}  // namespace
}  // namespace enemies_test
