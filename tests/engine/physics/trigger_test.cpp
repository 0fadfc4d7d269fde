// Trigger contacts: enter and exit on both objects, which pairs report, and contacts that end
// because a collider goes away.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::Collider;
using engine::Rigidbody;
using engine::Vec3;
using Events = std::vector<std::string>;

/// Records the trigger calls its object receives, as "enter Other" / "exit Other".
class TriggerRecorder : public engine::Component {
 public:
  void OnTriggerEnter(Collider& other) override {
    events.push_back("enter " + other.GetName());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.GetName()); }
  Events events;
  std::function<void(Collider&)> onEnter;
};

class TriggerTest : public PhysicsTest {
 protected:
  /// A static trigger box of size 2 at the origin.
  TriggerRecorder& Zone(const std::string& name = "Zone") {
    auto& box = Box(name, {0, 0, 0}, Vec3(2.0f));
    box.SetTrigger(true);
    return box.GetSceneObject().AddComponent<TriggerRecorder>();
  }
  /// A kinematic ball, far from the zone.
  TriggerRecorder& Visitor(const std::string& name = "Visitor") {
    auto& sphere = Sphere(name, {10, 0, 0});
    auto& body = sphere.GetSceneObject().AddComponent<Rigidbody>();
    body.SetKinematic(true);
    return sphere.GetSceneObject().AddComponent<TriggerRecorder>();
  }
  static void MoveTo(TriggerRecorder& r, const Vec3& p) { r.GetTransform().SetPosition(p); }
};

TEST_F(TriggerTest, ReportsEnterAndExitOnBothObjects) {
  TriggerRecorder& zone = Zone();
  TriggerRecorder& visitor = Visitor();
  Steps(3);
  EXPECT_TRUE(zone.events.empty());

  MoveTo(visitor, {1.2f, 0, 0});  // the ball's edge at 0.7, inside the zone
  Steps(1);
  EXPECT_EQ(zone.events, Events({"enter Visitor"}));
  EXPECT_EQ(visitor.events, Events({"enter Zone"}));
  EXPECT_EQ(World().TriggerContactCount(), 1);

  MoveTo(visitor, {0, 0, 0});
  Steps(5);  // staying inside reports nothing more
  EXPECT_EQ(zone.events.size(), 1u);

  MoveTo(visitor, {0, 0, -1.6f});  // just clear of the zone
  Steps(1);
  EXPECT_EQ(zone.events, Events({"enter Visitor", "exit Visitor"}));
  EXPECT_EQ(visitor.events, Events({"enter Zone", "exit Zone"}));
  EXPECT_EQ(World().TriggerContactCount(), 0);
}

TEST_F(TriggerTest, ADynamicBodyFallingThroughAZoneEntersAndLeavesIt) {
  TriggerRecorder& zone = Zone();
  auto& ball = Sphere("Ball", {0, 4, 0});
  ball.GetSceneObject().AddComponent<Rigidbody>();
  Steps(75);  // 1.5 s: down past the bottom of the zone
  EXPECT_EQ(zone.events, Events({"enter Ball", "exit Ball"}));
}

TEST_F(TriggerTest, OnlyPairsWithABodyOnOneSideReport) {
  TriggerRecorder& zone = Zone();
  auto& rock = Sphere("Rock", {0, 0, 0});  // static, inside the zone
  auto& rockRecorder = rock.GetSceneObject().AddComponent<TriggerRecorder>();
  TriggerRecorder& other = Zone("OtherZone");  // static trigger on the same spot
  Steps(3);
  EXPECT_TRUE(zone.events.empty());
  EXPECT_TRUE(rockRecorder.events.empty());
  EXPECT_TRUE(other.events.empty());

  // A kinematic body on the rock makes the pairs real.
  rock.GetSceneObject().AddComponent<Rigidbody>().SetKinematic(true);
  Steps(1);
  EXPECT_EQ(zone.events, Events({"enter Rock"}));
  EXPECT_EQ(other.events, Events({"enter Rock"}));
  EXPECT_EQ(rockRecorder.events.size(), 2u);
}

TEST_F(TriggerTest, ATriggerBelowABodyIgnoresThatBody) {
  TriggerRecorder& carrier = Visitor("Carrier");
  auto& sense = Sphere("Sense", {10, 0, 0}, 1.0f);
  sense.SetTrigger(true);
  sense.GetTransform().SetParent(&carrier.GetTransform());
  auto& senseRecorder = sense.GetSceneObject().AddComponent<TriggerRecorder>();
  TriggerRecorder& other = Visitor("Other");
  MoveTo(other, {30, 0, 0});
  Steps(3);
  EXPECT_TRUE(senseRecorder.events.empty());
  EXPECT_TRUE(carrier.events.empty());

  MoveTo(other, {11.2f, 0, 0});
  Steps(1);
  EXPECT_EQ(senseRecorder.events, Events({"enter Other"}));
}

TEST_F(TriggerTest, LayersThatDoNotCollideDoNotReport) {
  TriggerRecorder& zone = Zone();
  TriggerRecorder& visitor = Visitor();
  // The project's settings keep "EnemyMesh" away from "EnemyMesh".
  zone.GetSceneObject().SetLayer(Layer("EnemyMesh"));
  visitor.GetSceneObject().SetLayer(Layer("EnemyMesh"));
  MoveTo(visitor, {0, 0, 0});
  Steps(2);
  EXPECT_TRUE(zone.events.empty());

  visitor.GetSceneObject().SetLayer(0);
  Steps(1);
  EXPECT_EQ(zone.events, Events({"enter Visitor"}));
  visitor.GetSceneObject().SetLayer(Layer("EnemyMesh"));
  Steps(1);
  EXPECT_EQ(zone.events, Events({"enter Visitor", "exit Visitor"}));
}

TEST_F(TriggerTest, AContactEndsUnreportedWhenAColliderGoesAway) {
  TriggerRecorder& zone = Zone();
  TriggerRecorder& visitor = Visitor();
  MoveTo(visitor, {0, 0, 0});
  Steps(1);
  ASSERT_EQ(zone.events.size(), 1u);

  visitor.GetComponent<engine::SphereCollider>()->SetEnabled(false);
  Steps(2);
  EXPECT_EQ(zone.events, Events({"enter Visitor"}));
  EXPECT_EQ(World().TriggerContactCount(), 0);
  visitor.GetComponent<engine::SphereCollider>()->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(zone.events, Events({"enter Visitor", "enter Visitor"}));

  engine::Destroy(&visitor.GetSceneObject());
  Steps(3);
  EXPECT_EQ(zone.events.size(), 2u);
  EXPECT_EQ(World().TriggerContactCount(), 0);
}

// A receiver that deactivates or destroys the other object in its callback: the rest of that
// dispatch is skipped and nothing touches the dead object.
TEST_F(TriggerTest, CallbacksMayDestroyTheOtherObject) {
  TriggerRecorder& zone = Zone();
  TriggerRecorder& first = Visitor("First");
  TriggerRecorder& second = Visitor("Second");
  zone.onEnter = [this](Collider& other) { Eng().DestroyImmediate(&other.GetSceneObject()); };
  MoveTo(first, {0, 0, 0});
  MoveTo(second, {0, 0.1f, 0});
  Steps(1);
  EXPECT_EQ(zone.events, Events({"enter First", "enter Second"}));
  EXPECT_EQ(ActiveScene().FindObject("First"), nullptr);
  EXPECT_EQ(ActiveScene().FindObject("Second"), nullptr);
  EXPECT_EQ(World().TriggerContactCount(), 0);
  Steps(2);
  EXPECT_EQ(zone.events.size(), 2u);
}

}  // namespace
}  // namespace physics_test
