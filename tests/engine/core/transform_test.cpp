// Transforms: world and local poses, parenting, Euler angles, point transforms.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "tests/support/engine_test.h"
#include "tests/support/expect_near.h"

namespace {

using engine::Quat;
using engine::Vec3;

using testing_support::ExpectNear;

class TransformTest : public testing_support::EngineTest {};

TEST_F(TransformTest, LeftHandedAxesAndYaw) {
  auto& t = Create("a").GetTransform();
  ExpectNear(t.Forward(), {0, 0, 1});
  ExpectNear(t.Right(), {1, 0, 0});
  t.SetEulerAngles({0, 90, 0});
  ExpectNear(t.Forward(), {1, 0, 0});  // turning right about +Y faces +X
  // The same quarter turn that takes forward from +Z to +X takes right from +X to -Z.
  ExpectNear(t.Right(), {0, 0, -1});
}

TEST(EulerTest, RoundTripsThroughQuaternions) {
  const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 300}, {350, 100, 5}};
  for (const Vec3& e : cases) {
    const Quat q = engine::math::FromEuler(e);
    // Rotations are compared and not angles, because different triples can describe the same
    // rotation.
    const Quat back = engine::math::FromEuler(engine::math::ToEuler(q));
    EXPECT_LT(engine::math::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // Z is applied first, then X, then Y.
  const Quat zxy = engine::math::FromEuler({90, 90, 0});
  // Pitching by 90 takes +Z to -Y, and the yaw after it leaves -Y alone. With yaw first, +Z would
  // go to +X and the pitch would leave it there.
  ExpectNear(zxy * Vec3(0, 0, 1), Vec3(0, -1, 0));
}

// Near x = +-90 the angles y and z turn about nearly the same axis; the angles given back must
// still describe the rotation they came from, at every pitch up to and through the gimbal.
TEST(EulerTest, RoundTripsAtEveryPitchUpToTheGimbal) {
  // Most values crowd around 90 from both sides, where a conversion has to switch to another way
  // of finding y and z. The steps shrink to 0.0001 to catch a gap between the two ways.
  std::vector<float> pitches = {0.0f,     30.0f,  60.0f,   85.0f,  89.0f,  89.5f,  89.7f,
                                89.74f,   89.75f, 89.8f,   89.9f,  89.95f, 89.99f, 89.999f,
                                89.9999f, 90.0f,  90.001f, 90.25f, 91.0f,  135.0f, 180.0f};
  // n is fixed before the loop because the body appends to the same list. Each original pitch
  // gains two partners, such as -30 and 330 for 30, which makes 63 from 21.
  for (int i = 0, n = static_cast<int>(pitches.size()); i < n; ++i) {
    pitches.push_back(-pitches[static_cast<size_t>(i)]);
    pitches.push_back(360.0f - pitches[static_cast<size_t>(i)]);
  }
  const float turns[] = {0.0f, 30.0f, 90.0f, 170.0f, 200.0f, 359.5f};
  for (const float x : pitches) {
    for (const float y : turns) {
      for (const float z : turns) {
        const Vec3 e(x, y, z);
        const Quat q = engine::math::FromEuler(e);
        const Vec3 angles = engine::math::ToEuler(q);
        SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ", " << z << ") came back as ("
                                        << angles.x << ", " << angles.y << ", " << angles.z << ")");
        EXPECT_LT(engine::math::Angle(q, engine::math::FromEuler(angles)), 0.001f);
        for (int axis = 0; axis < 3; ++axis) {
          // Angles come back in the half-open range from 0 to 360, so a negative result or exactly
          // 360 fails even when the rotation is right.
          EXPECT_GE(angles[axis], 0.0f);
          EXPECT_LT(angles[axis], 360.0f);
        }
      }
    }
  }
}

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
  auto& parent = Create("p").GetTransform();
  auto& child = Create("c").GetTransform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  child.SetParent(&parent, false);
  child.SetLocalPosition({0, 0, 1});
  // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), then moved
  // to (12, 0, 0).
  ExpectNear(child.GetPosition(), {12, 0, 0});
  ExpectNear(parent.InverseTransformPoint(child.GetPosition()), {0, 0, 1});
  child.SetPosition({10, 5, 0});
  // The world offset from the parent is (0, 5, 0). The yaw leaves Y alone and the scale of 2
  // halves it to 2.5.
  ExpectNear(child.GetLocalPosition(), {0, 2.5f, 0});
}

// Points go up and down a chain one local pose at a time, bit for bit as those steps written out
// give (recorded runs depend on it), whether the chain fits the walk's buffer of 32 levels or
// not. The reference below is the textbook recursion.
Vec3 ReferencePointUp(const engine::Transform& t, const Vec3& local) {
  const Vec3 p = t.GetLocalPosition() + t.GetLocalRotation() * (t.GetLocalScale() * local);
  return t.GetParent() != nullptr ? ReferencePointUp(*t.GetParent(), p) : p;
}

Vec3 ReferencePointDown(const engine::Transform& t, const Vec3& world) {
  const Vec3 inParent =
      t.GetParent() != nullptr ? ReferencePointDown(*t.GetParent(), world) : world;
  const Vec3 unrotated = glm::inverse(t.GetLocalRotation()) * (inParent - t.GetLocalPosition());
  const Vec3 s = t.GetLocalScale();
  return {s.x != 0 ? unrotated.x / s.x : 0.0f, s.y != 0 ? unrotated.y / s.y : 0.0f,
          s.z != 0 ? unrotated.z / s.z : 0.0f};
}

TEST_F(TransformTest, PointsThroughChainsOfAnyDepthTakeEachLevelsStepsExactly) {
  for (const int depth : {1, 2, 31, 32, 33, 70}) {
    std::vector<engine::Transform*> chain;
    for (int i = 0; i < depth; ++i) {
      auto& t = Create("level" + std::to_string(i)).GetTransform();
      if (!chain.empty()) t.SetParent(chain.back(), false);
      const float f = static_cast<float>(i);
      t.SetLocalPosition({0.3f * f, -0.7f, 1.1f + f});
      t.SetLocalRotation(engine::math::FromEuler({7.0f * f, 13.0f + f, -3.0f * f}));
      // A zero scale on one axis at one level: its inverse gives 0 there.
      t.SetLocalScale(i == 5 ? Vec3(1.5f, 0.0f, 1.0f) : Vec3(1.0f + 0.01f * f, 1.0f, 0.9f));
      chain.push_back(&t);
    }
    const engine::Transform& deepest = *chain.back();
    const Vec3 point{0.25f, -4.0f, 9.5f};
    const Vec3 up = deepest.TransformPoint(point);
    const Vec3 referenceUp = ReferencePointUp(deepest, point);
    EXPECT_EQ(up, referenceUp) << "depth " << depth;
    const Vec3 down = deepest.InverseTransformPoint(point);
    const Vec3 referenceDown = ReferencePointDown(deepest, point);
    EXPECT_EQ(down, referenceDown) << "depth " << depth;
    if (depth <= 5) ExpectNear(deepest.InverseTransformPoint(up), point, 1e-3f);
  }
}

// World poses are kept between changes; every kind of change to any ancestor must show in the
// grandchild's next read, which is checked against its freshly composed matrix.
TEST_F(TransformTest, AKeptWorldPoseFollowsEveryChangeAboveIt) {
  auto& root = Create("root").GetTransform();
  auto& middle = Create("middle").GetTransform();
  auto& leaf = Create("leaf").GetTransform();
  auto& other = Create("other").GetTransform();
  other.SetPosition({-3, 2, 0});
  // The chain is root, middle, leaf, so a change to root has to pass through middle before it
  // reaches leaf.
  middle.SetParent(&root, false);
  leaf.SetParent(&middle, false);
  // The leaf gets an offset and a tilt of its own, so that turning or scaling an ancestor moves it
  // and changes its forward axis.
  leaf.SetLocalPosition({0, 0, 1});
  leaf.SetLocalEulerAngles({10, 0, 0});

  // The changes build on each other in this order. Once middle has moved to other, root no longer
  // affects the leaf, so changes to root have to come first.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"root local position",
       [&] {
         root.SetLocalPosition({1, 2, 3});
       }},
      {"root local rotation",
       [&] {
         root.SetLocalEulerAngles({0, 45, 0});
       }},
      {"root local scale",
       [&] {
         root.SetLocalScale({2, 2, 2});
       }},
      {"middle world position",
       [&] {
         middle.SetPosition({4, 0, 0});
       }},
      {"middle world rotation",
       [&] {
         middle.SetEulerAngles({0, 0, 30});
       }},
      {"middle reparented", [&] { middle.SetParent(&other, false); }},
      {"middle unparented", [&] { middle.SetParent(nullptr, true); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    (void)leaf.GetPosition();  // keep the pose before the change
    (void)leaf.GetRotation();
    // The reads just before leave a kept pose behind. Without them a stale pose could go
    // unnoticed, as the leaf would compute a new one anyway.
    change();
    const engine::Mat4 world = leaf.LocalToWorldMatrix();
    ExpectNear(leaf.GetPosition(), Vec3(world[3]), 1e-4f);
    // A w of 0 leaves out the translation, and normalizing removes the scale, so only the
    // direction remains.
    ExpectNear(leaf.Forward(), glm::normalize(Vec3(world * engine::Vec4(0, 0, 1, 0))), 1e-4f);
    // The length of each basis column is the scale along that axis. This holds here because the
    // only scale in the chain is uniform and causes no shear.
    const Vec3 scale{glm::length(Vec3(world[0])), glm::length(Vec3(world[1])),
                     glm::length(Vec3(world[2]))};
    ExpectNear(leaf.GetLossyScale(), scale, 1e-4f);
  }
}

// A change marks the kept poses below it stale, stopping where they are stale already. Reads
// of some levels between the changes (and none of others) leave a mix of fresh and stale kept
// poses; every read must still equal the pose composed anew from the matrices.
TEST_F(TransformTest, KeptPosesStayFreshWhateverWasReadBetweenChanges) {
  std::vector<engine::Transform*> chain;
  for (int i = 0; i < 5; ++i) {
    auto& t = Create("level " + std::to_string(i)).GetTransform();
    if (!chain.empty()) t.SetParent(chain.back(), false);
    t.SetLocalPosition({1, 0.5f * static_cast<float>(i), 0});
    t.SetLocalEulerAngles({0, 15.0f * static_cast<float>(i), 5});
    chain.push_back(&t);
  }
  // Which level is read after each change (-1: none), and which level changes next.
  const std::vector<std::pair<int, int>> steps = {{-1, 0}, {-1, 0}, {2, 0}, {4, 3}, {1, 1},
                                                  {-1, 2}, {3, 0},  {0, 4}, {4, 2}, {-1, 1}};
  float angle = 0;
  for (const auto& [read, change] : steps) {
    SCOPED_TRACE(testing::Message() << "read " << read << ", change " << change);
    if (read >= 0) (void)chain[static_cast<size_t>(read)]->GetPosition();
    angle += 20;
    chain[static_cast<size_t>(change)]->SetLocalEulerAngles({angle, angle / 2, 0});
    for (size_t i = 0; i < chain.size(); ++i) {
      const engine::Mat4 world = chain[i]->LocalToWorldMatrix();
      ExpectNear(chain[i]->GetPosition(), Vec3(world[3]), 1e-4f);
      ExpectNear(chain[i]->Up(), glm::normalize(Vec3(world * engine::Vec4(0, 1, 0, 0))), 1e-4f);
    }
  }
}

// What moved since a system last looked: a transform's own changes and those above it count,
// changes of its children and of other branches do not.
TEST_F(TransformTest, WorldChangedAtCountsOwnAndAncestorChangesOnly) {
  auto& root = Create("root").GetTransform();
  auto& body = Create("body").GetTransform();
  auto& hand = Create("hand").GetTransform();
  auto& other = Create("other").GetTransform();
  body.SetParent(&root, false);
  hand.SetParent(&body, false);
  other.SetParent(&root, false);

  struct Case {
    const char* change;
    std::function<void()> apply;
    bool bodyMoved;
  };
  const std::vector<Case> cases = {
      {"its own position",
       [&] {
         body.SetLocalPosition({1, 0, 0});
       },
       true},
      {"its parent's rotation",
       [&] {
         root.SetLocalEulerAngles({0, 30, 0});
       },
       true},
      {"its parent's scale",
       [&] {
         root.SetLocalScale({2, 2, 2});
       },
       true},
      {"its child's position",
       [&] {
         hand.SetLocalPosition({0, 1, 0});
       },
       false},
      {"a sibling's rotation",
       [&] {
         other.SetLocalEulerAngles({5, 0, 0});
       },
       false},
      {"its new parent", [&] { body.SetParent(&other, true); }, true},
      {"its child leaving it", [&] { hand.SetParent(nullptr, true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const unsigned long long seen = engine::Transform::PoseChangeCount();
    c.apply();
    EXPECT_GT(engine::Transform::PoseChangeCount(), seen);
    EXPECT_EQ(body.WorldChangedAt() > seen, c.bodyMoved);
  }
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPose) {
  auto& parent = Create("p").GetTransform();
  parent.SetPosition({5, 0, 0});
  auto& kept = Create("kept").GetTransform();
  kept.SetPosition({1, 1, 1});
  // With true the world position stays and the local one is worked out again: 1 - 5 = -4 on X.
  kept.SetParent(&parent, true);
  ExpectNear(kept.GetPosition(), {1, 1, 1});
  ExpectNear(kept.GetLocalPosition(), {-4, 1, 1});

  auto& moved = Create("moved").GetTransform();
  moved.SetPosition({1, 1, 1});
  // With false the local values stay, so the same (1, 1, 1) now lies at 5 + 1 = 6 on X.
  moved.SetParent(&parent, false);
  ExpectNear(moved.GetPosition(), {6, 1, 1});

  EXPECT_EQ(parent.ChildCount(), 2);
  EXPECT_EQ(moved.GetSiblingIndex(), 1);
  moved.SetAsFirstSibling();
  EXPECT_EQ(parent.GetChild(0), &moved);
  moved.SetParent(nullptr);
  EXPECT_EQ(moved.GetParent(), nullptr);
  // An object without a parent joins the scene's root objects, at the end of the list.
  EXPECT_EQ(ActiveScene().GetRootObjects().back(), &moved.GetSceneObject());
  // kept is a child of parent, so this would close a loop in the hierarchy, and it is refused.
  EXPECT_THROW(parent.SetParent(&kept), engine::EngineError);
}

TEST_F(TransformTest, LookAtFacesTheTarget) {
  auto& t = Create("a").GetTransform();
  t.SetPosition({1, 2, 3});
  t.LookAt({1, 2, 10});
  ExpectNear(t.Forward(), {0, 0, 1});
  // The target is level with the object and straight along -X, so the turn is pure yaw and up
  // stays +Y.
  t.LookAt({-5, 2, 3});
  ExpectNear(t.Forward(), {-1, 0, 0});
  ExpectNear(t.Up(), {0, 1, 0});
}

TEST_F(TransformTest, QueriesFindComponentsOnInactiveObjects) {
  auto& a = Create("a");
  auto& b = Create("b");
  b.SetTag("Enemy");
  b.GetTransform().SetParent(&a.GetTransform());
  // The parent is switched off before the component is added, so b is inactive in the hierarchy
  // although its own flag is on.
  a.SetActive(false);
  b.AddComponent<engine::Behaviour>();
  EXPECT_EQ(ActiveScene().FindComponents<engine::Behaviour>().size(), 1u);
  EXPECT_EQ(ActiveScene().FindComponentsWithTag<engine::Behaviour>("Enemy").size(), 1u);
  EXPECT_EQ(ActiveScene().FindComponentsWithName<engine::Behaviour>("b").size(), 1u);
  // Searches from an object skip inactive ones unless asked with true, while the scene-wide
  // searches above include them.
  EXPECT_EQ(a.GetComponentInChildren<engine::Behaviour>(), nullptr);
  EXPECT_NE(a.GetComponentInChildren<engine::Behaviour>(true), nullptr);
}

}  // namespace
