// Ray casts: nearest hit, masks, layer switches, exact hits on boxes, spheres and capsules, and
// poses that change between casts.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Vec3;

std::string NameOf(const std::optional<engine::RaycastHit>& hit) {
  return hit ? hit->collider->GetName() : std::string("<none>");
}

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, ReturnsTheNearestHitAmongSeveralShapes) {
  Sphere("Far", {0, 0, 5}, 0.5f);
  auto& capsule = At("Near", {0, 0, -3}).AddComponent<engine::CapsuleCollider>();
  capsule.SetRadius(0.5f);
  capsule.SetHeight(2.0f);
  Box("Middle", {0, 0, 0});
  Box("Behind", {0, 0, -15});

  const Vec3 origin(0, 0, -10);
  auto hit = Physics::Raycast(origin, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &capsule);
  EXPECT_FLOAT_EQ(hit->distance, 6.5f);
  EXPECT_NEAR(hit->point.z, -3.5f, 1e-5f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-5f);

  capsule.SetEnabled(false);
  EXPECT_EQ(NameOf(Physics::Raycast(origin, {0, 0, 1})), "Middle");
  EXPECT_FLOAT_EQ(Physics::Raycast(origin, {0, 0, 1})->distance, 9.5f);
  // The length bounds the search, inclusively.
  EXPECT_EQ(NameOf(Physics::Raycast(origin, {0, 0, 1}, 9.5f)), "Middle");
  EXPECT_EQ(NameOf(Physics::Raycast(origin, {0, 0, 1}, 9.4f)), "<none>");
  // The direction need not be of unit length; distances stay in world units.
  EXPECT_FLOAT_EQ(Physics::Raycast(origin, {0, 0, 7})->distance, 9.5f);
  // Backwards only the box behind the origin is met.
  EXPECT_EQ(NameOf(Physics::Raycast(origin, {0, 0, -1})), "Behind");
  EXPECT_EQ(NameOf(Physics::Raycast(origin, {0, 0, 0})), "<none>");
}

TEST_F(RaycastTest, HonoursTheLayerMask) {
  Box("Front", {0, 0, 0}).GetSceneObject().SetLayer(Layer("EnemyMesh"));
  Box("Back", {0, 0, 5});
  Box("Ignored", {0, 0, -2}).GetSceneObject().SetLayer(Layer("IgnoreRaycast"));

  struct Case {
    const char* label;
    LayerMask mask;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"Default only", LayerMask::GetMask("Default"), "Back"},
      {"EnemyMesh only", LayerMask::GetMask("EnemyMesh"), "Front"},
      {"both", LayerMask::GetMask("Default", "EnemyMesh"), "Front"},
      {"default mask", Physics::DefaultRaycastLayers(), "Front"},
      {"everything", LayerMask::Everything(), "Ignored"},
      {"IgnoreRaycast only", LayerMask::GetMask("IgnoreRaycast"), "Ignored"},
      {"nothing", LayerMask::Nothing(), "<none>"},
      {"unknown name", LayerMask::GetMask("NoSuchLayer"), "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(NameOf(Physics::Raycast({0, 0, -10}, {0, 0, 1}, 100.0f, c.mask)), c.expected);
  }
}

// A layer switch must reach the very next cast, for a static collider and for one that is part
// of a body.
TEST_F(RaycastTest, SeesALayerSwitchAtTheNextCast) {
  for (const bool withBody : {false, true}) {
    SCOPED_TRACE(withBody ? "collider of a kinematic body" : "static collider");
    auto& front = Box(withBody ? "FrontBody" : "Front", {0, 0, 0});
    if (withBody) front.GetSceneObject().AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& back = Box("Back", {0, 0, 5});
    const LayerMask defaultOnly = LayerMask::GetMask("Default");
    auto cast = [&] { return Physics::Raycast({0, 0, -10}, {0, 0, 1}, 150.0f, defaultOnly); };

    EXPECT_EQ(NameOf(cast()), front.GetName());
    front.GetSceneObject().SetLayer(Layer("EnemyMesh"));
    EXPECT_EQ(NameOf(cast()), "Back");
    front.GetSceneObject().SetLayer(0);
    EXPECT_EQ(NameOf(cast()), front.GetName());
    Steps(1);
    front.GetSceneObject().SetLayer(Layer("EnemyMesh"));
    EXPECT_EQ(NameOf(cast()), "Back");

    Eng().DestroyImmediate(&front.GetSceneObject());
    Eng().DestroyImmediate(&back.GetSceneObject());
  }
}

// Rays along +Z from z = -5 past the edges and corners of a unit box: hits are exact where the
// simulated box's rounded margins would miss or move them.
TEST_F(RaycastTest, HitsBoxEdgesExactly) {
  struct Case {
    float x, y;
    float yawDegrees;
    bool hit;
    float distance;
  };
  const std::vector<Case> cases = {
      {0.0f, 0.0f, 0, true, 4.5f},
      {0.49f, 0.49f, 0, true, 4.5f},
      {0.499f, -0.499f, 0, true, 4.5f},
      {-0.4999f, 0.0f, 0, true, 4.5f},
      {0.5001f, 0.0f, 0, false, 0.0f},
      {0.501f, 0.501f, 0, false, 0.0f},
      {0.0f, -0.5001f, 0, false, 0.0f},
      {0.70f, 0.0f, 45, true, 5.0f - (0.70710678f - 0.70f)},
      {0.70f, 0.499f, 45, true, 5.0f - (0.70710678f - 0.70f)},
      {0.71f, 0.0f, 45, false, 0.0f},
  };
  auto& box = Box("Box", {0, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + " y " + std::to_string(c.y) + " yaw " +
                 std::to_string(c.yawDegrees));
    box.GetTransform().SetEulerAngles({0, c.yawDegrees, 0});
    auto hit = Physics::Raycast({c.x, c.y, -5}, {0, 0, 1}, 20.0f);
    ASSERT_EQ(hit.has_value(), c.hit);
    if (!c.hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-5f);
    EXPECT_LT(hit->normal.z, 0.0f);
  }
}

TEST_F(RaycastTest, HitsSpheresAndCapsulesExactly) {
  Sphere("Ball", {0, 0, 0}, 1.0f);
  auto& capsuleY = At("CapsuleY", {10, 0, 0}).AddComponent<engine::CapsuleCollider>();
  capsuleY.SetRadius(0.5f);
  capsuleY.SetHeight(3.0f);  // end sphere centres at y = +-1
  auto& capsuleX = At("CapsuleX", {20, 0, 0}).AddComponent<engine::CapsuleCollider>();
  capsuleX.SetDirection(0);  // end sphere centres at x = 20 +- 0.5
  capsuleX.SetRadius(0.5f);
  capsuleX.SetHeight(2.0f);

  struct Case {
    const char* label;
    Vec3 origin;
    const char* expected;
    float distance;
  };
  auto capDistance = [](float offset, float r) {
    return 5.0f - std::sqrt(r * r - offset * offset);
  };
  const std::vector<Case> cases = {
      {"sphere centre", {0, 0, -5}, "Ball", 4.0f},
      {"sphere rim inside", {0, 0.999f, -5}, "Ball", capDistance(0.999f, 1.0f)},
      {"sphere rim outside", {0, 1.001f, -5}, "<none>", 0.0f},
      {"capsule side", {10, 0.9f, -5}, "CapsuleY", 4.5f},
      {"capsule cap", {10, 1.2f, -5}, "CapsuleY", capDistance(0.2f, 0.5f)},
      {"capsule cap rim", {10, 1.49f, -5}, "CapsuleY", capDistance(0.49f, 0.5f)},
      {"past the cap", {10, 1.51f, -5}, "<none>", 0.0f},
      {"beside the side", {10.51f, 0, -5}, "<none>", 0.0f},
      {"X capsule end", {20.9f, 0, -5}, "CapsuleX", capDistance(0.4f, 0.5f)},
      {"past the X capsule", {21.01f, 0, -5}, "<none>", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto hit = Physics::Raycast(c.origin, {0, 0, 1}, 20.0f);
    EXPECT_EQ(NameOf(hit), c.expected);
    if (hit) {
      EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    }
  }
  // Along the capsule's axis the ray meets the end sphere's pole.
  auto down = Physics::Raycast({10, 5, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(down);
  EXPECT_NEAR(down->distance, 3.5f, 1e-5f);
  EXPECT_NEAR(down->normal.y, 1.0f, 1e-5f);
}

// Tap rays are up to 150 long. Rays from 20 to 150 units away pass a sphere's centre, or a point
// of a capsule's axis or the centre of one of its end spheres, at a chosen closest approach:
// through the middle, off centre, 1.6 mm inside the rim and 1.6 mm outside it. Hits and misses
// follow the closest approach, distances and normals are those of the exact shape. Near a rim the
// hit slides fast as the ray moves sideways, so the tolerance there grows by the same factor.
TEST_F(RaycastTest, HitsSpheresAndCapsulesExactlyFromAfar) {
  constexpr float kRadius = 0.26f;
  constexpr float kHalfSegment = 0.49f;  // height 1.5
  constexpr float kRim = 0.0016f;
  const Vec3 ballCenter(12, 3, 40);
  Sphere("Ball", ballCenter, kRadius);
  auto& capsule = At("Capsule", {-30, 5, 60}).AddComponent<engine::CapsuleCollider>();
  capsule.SetRadius(kRadius);
  capsule.SetHeight(2.0f * (kHalfSegment + kRadius));
  capsule.GetTransform().SetEulerAngles({35, 20, 70});
  const Vec3 capsuleCenter = capsule.GetTransform().GetPosition();
  const Vec3 axis = capsule.GetTransform().Up();

  // The part aimed at: its core point, and the side towards which the ray passes it.
  struct Target {
    std::string label;
    Vec3 core;
    Vec3 side;
    Vec3 direction;
  };
  std::vector<Target> targets;
  const std::vector<Vec3> turns = {
      {0.3f, -0.2f, 1.0f}, {-1.0f, 0.1f, 0.4f}, {0.2f, 0.9f, -0.3f}, {-0.6f, -0.6f, -0.5f}};
  for (size_t i = 0; i < turns.size(); ++i) {
    const std::string n = " direction " + std::to_string(i);
    const Vec3 any = glm::normalize(turns[i]);
    // Any direction for the sphere; across the axis for the capsule, so that the closest
    // approach to its axis segment is the one aimed at.
    const Vec3 across = glm::normalize(glm::cross(axis, any));
    const Vec3 beside = glm::normalize(glm::cross(across, axis));
    targets.push_back(
        {"sphere" + n, ballCenter, glm::normalize(glm::cross(any, turns[(i + 1) % 4])), any});
    targets.push_back({"capsule side" + n, capsuleCenter, beside, across});
    targets.push_back(
        {"capsule side off centre" + n, capsuleCenter + 0.3f * axis, -beside, across});
    targets.push_back({"capsule top cap" + n, capsuleCenter + kHalfSegment * axis, axis, across});
    targets.push_back(
        {"capsule bottom cap" + n, capsuleCenter - kHalfSegment * axis, -axis, across});
  }
  const std::vector<float> approaches = {0.0f, 0.5f * kRadius, 0.9f * kRadius, kRadius - kRim,
                                         kRadius + kRim};
  const std::vector<float> ranges = {20.0f, 35.0f, 50.0f, 75.0f, 100.0f, 125.0f, 150.0f};

  for (const Target& target : targets) {
    for (const float range : ranges) {
      for (const float approach : approaches) {
        SCOPED_TRACE(target.label + " from " + std::to_string(range) + " passing at " +
                     std::to_string(approach));
        const Vec3 aim = target.core + approach * target.side;
        const Vec3 origin = aim - range * target.direction;
        auto hit = Physics::Raycast(origin, target.direction, 150.0f);
        const bool expected = approach < kRadius;
        EXPECT_EQ(hit.has_value(), expected);
        if (!hit || !expected) continue;
        const float depth = std::sqrt(kRadius * kRadius - approach * approach);
        const float steepness = kRadius / depth;
        const Vec3 normal = (aim - depth * target.direction - target.core) / kRadius;
        EXPECT_NEAR(hit->distance, range - depth, 1e-4f * steepness);
        EXPECT_LT(glm::length(hit->normal - normal), 5e-4f * steepness);
        EXPECT_NEAR(glm::length(hit->normal), 1.0f, 1e-5f);
      }
    }
  }
}

TEST_F(RaycastTest, ARayStartingInsideAColliderPassesOutOfIt) {
  Box("Room", {0, 0, 0}, Vec3(4.0f));
  Box("Wall", {0, 0, 6});
  EXPECT_EQ(NameOf(Physics::Raycast({0, 0, 0}, {0, 0, 1})), "Wall");
  EXPECT_FLOAT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1})->distance, 5.5f);
}

// Poses changed by code are seen by the next cast, without a physics step in between.
TEST_F(RaycastTest, SeesMovesOfObjectsAndTheirParentsAtOnce) {
  auto& box = Box("Box", {0, 0, 0});
  auto& parent = At("Parent", {0, 0, 0});
  box.GetTransform().SetParent(&parent.GetTransform());
  EXPECT_FLOAT_EQ(Physics::Raycast({0, 0, -10}, {0, 0, 1})->distance, 9.5f);

  box.GetTransform().SetPosition({0, 0, 2});
  EXPECT_FLOAT_EQ(Physics::Raycast({0, 0, -10}, {0, 0, 1})->distance, 11.5f);

  parent.GetTransform().SetPosition({0, 0, 3});
  EXPECT_FLOAT_EQ(Physics::Raycast({0, 0, -10}, {0, 0, 1})->distance, 14.5f);

  parent.GetTransform().SetLocalScale(Vec3(2.0f));  // the box is now 2 wide, at z = 3 + 4
  EXPECT_FLOAT_EQ(Physics::Raycast({0, 0, -10}, {0, 0, 1})->distance, 16.0f);
  EXPECT_TRUE(Physics::Raycast({0.9f, 0, -10}, {0, 0, 1}));

  parent.GetTransform().SetPosition({5, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {0, 0, 1}));
}

// Physics hears of moves through the transforms it watches; a change above a box that was
// read by code, not read at all, or moved twice between casts must all show in the next cast.
TEST_F(RaycastTest, SeesEveryMoveAboveABoxWhateverWasReadBetweenCasts) {
  auto& box = Box("Box", {0, 0, 0});
  auto& parent = At("Parent", {0, 0, 0});
  auto& grandparent = At("Grandparent", {0, 0, 0});
  box.GetTransform().SetParent(&parent.GetTransform());
  parent.GetTransform().SetParent(&grandparent.GetTransform());
  struct Step {
    const char* what;
    engine::Transform* moved;
    float z;
    bool readByCode;
    bool cast;
  };
  const std::vector<Step> steps = {
      {"grandparent", &grandparent.GetTransform(), 1, false, true},
      {"parent, not cast", &parent.GetTransform(), 1, false, false},
      {"parent again", &parent.GetTransform(), 2, false, true},
      {"grandparent, read by code", &grandparent.GetTransform(), 3, true, false},
      {"parent after the read", &parent.GetTransform(), 0, false, true},
      {"grandparent twice, read between", &grandparent.GetTransform(), 4, true, false},
      {"grandparent twice, second", &grandparent.GetTransform(), 6, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.moved->SetLocalPosition({0, 0, step.z});
    if (step.readByCode) (void)box.GetTransform().GetPosition();
    if (!step.cast) continue;
    // From the local poses, without reading the box's world pose.
    const float boxZ = parent.GetTransform().GetLocalPosition().z +
                       grandparent.GetTransform().GetLocalPosition().z;
    EXPECT_FLOAT_EQ(Physics::Raycast({0, 0, -10}, {0, 0, 1})->distance, boxZ + 10 - 0.5f);
  }
}

TEST_F(RaycastTest, SeesTriggersUnlessAskedNotTo) {
  Box("Zone", {0, 0, 0}).SetTrigger(true);
  Box("Wall", {0, 0, 5});
  const Vec3 origin(0, 0, -10), forward(0, 0, 1);
  const LayerMask mask = LayerMask::Everything();
  EXPECT_EQ(NameOf(Physics::Raycast(origin, forward, 100.0f, mask)), "Zone");
  EXPECT_EQ(
      NameOf(Physics::Raycast(origin, forward, 100.0f, mask, QueryTriggerInteraction::Ignore)),
      "Wall");
  EXPECT_EQ(
      NameOf(Physics::Raycast(origin, forward, 100.0f, mask, QueryTriggerInteraction::Collide)),
      "Zone");
}

TEST_F(RaycastTest, SeesOnlyEnabledCollidersOfActiveObjects) {
  auto& front = Box("Front", {0, 0, 0});
  auto& middle = Box("Middle", {0, 0, 3});
  Box("Back", {0, 0, 6});
  auto cast = [] { return NameOf(Physics::Raycast({0, 0, -10}, {0, 0, 1})); };

  front.SetEnabled(false);
  EXPECT_EQ(cast(), "Middle");
  middle.GetSceneObject().SetActive(false);
  EXPECT_EQ(cast(), "Back");
  front.SetEnabled(true);
  EXPECT_EQ(cast(), "Front");
  engine::Destroy(&front.GetSceneObject());
  EXPECT_EQ(cast(), "Front");  // destroying waits for the end of the frame
  Frames(1);
  EXPECT_EQ(cast(), "Back");
  middle.GetSceneObject().SetActive(true);
  EXPECT_EQ(cast(), "Middle");
}

// A grid of 400 boxes and spheres, left to settle into the broadphase's tree of resting objects
// (which is then rebuilt), cast against along the axes (direction components of +0 and -0,
// origins on the grid's planes) and on diagonals: every cast finds what testing each collider
// alone finds nearest.
TEST_F(RaycastTest, AgreesWithEveryColliderCastAloneOnAxesAndDiagonals) {
  std::vector<engine::Collider*> colliders;
  for (int x = 0; x < 20; ++x)
    for (int z = 0; z < 20; ++z) {
      const Vec3 at(2.0f * static_cast<float>(x), static_cast<float>((x * 7 + z * 3) % 4),
                    2.0f * static_cast<float>(z));
      const std::string name = "C" + std::to_string(x) + "_" + std::to_string(z);
      if ((x + z) % 3 == 0) {
        colliders.push_back(&Sphere(name, at, 0.4f + 0.1f * static_cast<float>(x % 4)));
      } else {
        colliders.push_back(
            &Box(name, at, Vec3(0.5f + 0.2f * static_cast<float>(z % 5), 1.0f, 0.8f)));
      }
    }
  Steps(6);
  const std::vector<Vec3> directions = {{1, 0, 0},      {-1, 0, 0},       {0, 0, 1},     {0, 0, -1},
                                        {0, -1, 0},     {1, -0.0f, 0},    {-0.0f, 0, 1}, {1, 0, 1},
                                        {-1, -0.2f, 1}, {0.3f, 0.1f, -1}, {-1, 0, -0.5f}};
  std::vector<Vec3> origins;
  for (float x : {-3.0f, 0.0f, 2.25f, 10.0f, 19.0f, 41.0f})
    for (float y : {0.0f, 0.5f, 1.0f, 3.0f, 6.0f})
      for (float z : {-3.0f, 4.0f, 13.5f, 41.0f}) origins.emplace_back(x, y, z);
  int hits = 0;
  for (const Vec3& origin : origins)
    for (const Vec3& direction : directions) {
      SCOPED_TRACE("from " + std::to_string(origin.x) + " " + std::to_string(origin.y) + " " +
                   std::to_string(origin.z) + " along " + std::to_string(direction.x) + " " +
                   std::to_string(direction.y) + " " + std::to_string(direction.z));
      std::optional<engine::RaycastHit> nearest;
      for (engine::Collider* collider : colliders) {
        auto hit = collider->Raycast(origin, direction, 60.0f);
        if (hit && (!nearest || hit->distance < nearest->distance)) nearest = hit;
      }
      const auto hit = Physics::Raycast(origin, direction, 60.0f);
      ASSERT_EQ(hit.has_value(), nearest.has_value());
      if (!hit) continue;
      ++hits;
      EXPECT_EQ(hit->distance, nearest->distance);
      EXPECT_EQ(NameOf(hit), NameOf(nearest));
    }
  // The table is only worth something if many of its rays meet something.
  EXPECT_GT(hits, 300);
}

TEST_F(RaycastTest, AColliderCanBeCastAgainstAlone) {
  auto& box = Box("Box", {0, 0, 0});
  box.GetSceneObject().SetLayer(Layer("IgnoreRaycast"));
  Box("Blocker", {0, 0, -3});
  auto hit = box.Raycast({0, 0, -10}, {0, 0, 1}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &box);
  EXPECT_FLOAT_EQ(hit->distance, 9.5f);
  EXPECT_FALSE(box.Raycast({0, 0, -10}, {0, 0, 1}, 9.0f));
  // A collider that is not in a world (disabled) is tested against its current pose.
  box.SetEnabled(false);
  box.GetTransform().SetPosition({0, 0, 1});
  ASSERT_TRUE(box.Raycast({0, 0, -10}, {0, 0, 1}, 100.0f));
  EXPECT_FLOAT_EQ(box.Raycast({0, 0, -10}, {0, 0, 1}, 100.0f)->distance, 10.5f);
}

}  // namespace
}  // namespace physics_test
