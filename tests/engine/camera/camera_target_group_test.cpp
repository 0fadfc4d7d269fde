// Camera target groups (weighted centre, bounds, removal, explicit update) and the group
// composer's framing, checked through the camera's own projection.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/camera/camera_blender.h"
#include "engine/camera/camera_group_composer.h"
#include "engine/camera/camera_target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/transform.h"
#include "tests/support/engine_test.h"
#include "tests/support/expect_near.h"

namespace {

using engine::CameraTargetGroup;
using engine::Vec3;

using testing_support::Near3;

// Tests how a target group turns weighted members into a centre, bounds and radius, and how a
// composer fits that group to the screen. Results are refreshed by DoUpdate on the group, so tests
// change members first, update the group, then read it. The composer tests add a camera, a blender
// and a virtual camera aimed at the group; there the group must be updated before the blender,
// whose update moves the camera or changes its field of view. Framing is then measured from
// projected points instead of the composer's own numbers.
class CameraTargetGroupTest : public testing_support::EngineTest {
 protected:
  CameraTargetGroupTest() {
    group_ = &Create("group").AddComponent<CameraTargetGroup>();
    // Away from the origin, so that falling back to the group's own position cannot be mistaken
    // for a zero result.
    group_->GetTransform().SetPosition({-50, 0, 0});
  }

  engine::Transform& Point(const std::string& name, const Vec3& position) {
    auto& object = Create(name);
    object.GetTransform().SetPosition(position);
    return object.GetTransform();
  }

  CameraTargetGroup* group_ = nullptr;
};

TEST_F(CameraTargetGroupTest, CentreIsTheWeightedMeanOfTheMembersThatCount) {
  auto& a = Point("a", {0, 0, 0});
  auto& b = Point("b", {10, 0, 0});
  auto& c = Point("c", {0, 100, 0});
  auto& gone = Point("gone", {0, -100, 0});
  group_->AddMember(&a, 1.0f, 0.0f);
  group_->AddMember(&b, 3.0f, 0.0f);
  group_->AddMember(&c, 0.0f, 5.0f);       // weight 0 does not count
  group_->AddMember(nullptr, 2.0f, 1.0f);  // an empty entry does not count
  group_->AddMember(&gone, 1.0f, 0.0f);
  // Destroyed after being added, so its entry stays in the list without a live target. If it still
  // counted, its y of -100 would pull the centre down.
  Eng().DestroyImmediate(&gone.GetSceneObject());
  group_->DoUpdate();
  EXPECT_FALSE(group_->IsEmpty());
  // (1 * 0 + 3 * 10) / 4 = 7.5.
  EXPECT_THAT(group_->GetCenter(), Near3(Vec3(7.5f, 0, 0), 1e-5f));

  // Adding a transform that is already a member changes its entry instead.
  group_->AddMember(&b, 1.0f, 0.0f);
  // Still five: a, b, c, the empty entry and the destroyed one. Entries that do not count are
  // kept, and b has no second entry. With b's weight now 1 the centre is (0 + 10) / 2 = 5.
  EXPECT_EQ(group_->targets.size(), 5u);
  group_->DoUpdate();
  EXPECT_THAT(group_->GetCenter(), Near3(Vec3(5, 0, 0), 1e-5f));
}

TEST_F(CameraTargetGroupTest, BoundsHoldEveryMembersSphereScaledByItsWeight) {
  auto& a = Point("a", {0, 0, 0});
  auto& b = Point("b", {4, 0, 0});
  group_->AddMember(&a, 1.0f, 1.0f);
  group_->AddMember(&b, 1.0f, 1.0f);
  group_->DoUpdate();
  EXPECT_THAT(group_->GetBounds().Min(), Near3(Vec3(-1, -1, -1), 1e-5f));
  EXPECT_THAT(group_->GetBounds().Max(), Near3(Vec3(5, 1, 1), 1e-5f));
  // The centre is x = 2, each member is 2 away and has radius 1, so 2 + 1 = 3.
  EXPECT_NEAR(group_->GetRadius(), 3.0f, 1e-5f);

  // At half the heaviest weight a member counts half way toward the centre, with half its radius.
  group_->targets[1].weight = 0.5f;
  group_->DoUpdate();
  // (1 * 0 + 0.5 * 4) / 1.5 = 4/3.
  const Vec3 center(4.0f / 3.0f, 0, 0);
  EXPECT_THAT(group_->GetCenter(), Near3(center, 1e-5f));
  // Halfway from 4/3 to 4 is 8/3; with half the radius, the right edge lies at 8/3 + 0.5, about
  // 3.17.
  const Vec3 pulled = glm::mix(center, Vec3(4, 0, 0), 0.5f);
  EXPECT_NEAR(group_->GetBounds().Max().x, pulled.x + 0.5f, 1e-5f);
  EXPECT_NEAR(group_->GetBounds().Min().x, -1.0f, 1e-5f);
  // The full-weight member decides: 4/3 + 1 is about 2.33, against 4/3 + 0.5, about 1.83, on the
  // other side.
  EXPECT_NEAR(group_->GetRadius(), std::max(center.x + 1.0f, pulled.x - center.x + 0.5f), 1e-5f);
  EXPECT_TRUE(group_->GetBounds().Contains(a.GetPosition()));
}

TEST_F(CameraTargetGroupTest, AnEmptyGroupSitsAtItsOwnPosition) {
  group_->DoUpdate();
  EXPECT_TRUE(group_->IsEmpty());
  EXPECT_THAT(group_->GetCenter(), Near3(Vec3(-50, 0, 0), 1e-5f));
  EXPECT_EQ(group_->GetRadius(), 0.0f);
}

TEST_F(CameraTargetGroupTest, RemovesAMemberByItsTransform) {
  auto& a = Point("a", {0, 0, 0});
  auto& b = Point("b", {6, 0, 0});
  auto& stranger = Point("stranger", {1, 1, 1});
  group_->AddMember(&a, 1.0f, 0.5f);
  group_->AddMember(&b, 1.0f, 0.5f);
  EXPECT_FALSE(group_->RemoveMember(&stranger));
  // b is at index 1 while a is still in front of it; removing a moves it to index 0.
  EXPECT_EQ(group_->FindMember(&b), 1);
  EXPECT_TRUE(group_->RemoveMember(&a));
  EXPECT_FALSE(group_->RemoveMember(&a));
  ASSERT_EQ(group_->targets.size(), 1u);
  EXPECT_EQ(group_->targets[0].target.Get(), &b);
  group_->DoUpdate();
  EXPECT_THAT(group_->GetCenter(), Near3(Vec3(6, 0, 0), 1e-5f));
}

TEST_F(CameraTargetGroupTest, KeepsItsResultUntilTheNextUpdate) {
  auto& a = Point("a", {0, 0, 0});
  group_->AddMember(&a, 1.0f, 0.0f);
  group_->updateMode = engine::CameraUpdateMode::Manual;
  // Even in Manual mode the first frame computes a result; the two frames after the move leave it
  // alone.
  Frames(1);  // the first frame updates once
  EXPECT_THAT(group_->GetCenter(), Near3(Vec3(0, 0, 0), 1e-5f));
  a.SetPosition({3, 0, 0});
  Frames(2);
  EXPECT_THAT(group_->GetCenter(), Near3(Vec3(0, 0, 0), 1e-5f));
  group_->DoUpdate();
  EXPECT_THAT(group_->GetCenter(), Near3(Vec3(3, 0, 0), 1e-5f));

  group_->updateMode = engine::CameraUpdateMode::LateUpdate;
  a.SetPosition({8, 0, 0});
  Frames(1);
  EXPECT_THAT(group_->GetCenter(), Near3(Vec3(8, 0, 0), 1e-5f));
}

class GroupComposerTest : public CameraTargetGroupTest {
 protected:
  // The virtual camera stays at the origin, so the group is straight ahead at distance 30. The
  // composer shares its object, and the radius is 3 + 1 = 4.
  GroupComposerTest() {
    auto& cameraObject = Create("camera");
    camera_ = &cameraObject.AddComponent<engine::Camera>();
    camera_->isMain = true;
    blender_ = &cameraObject.AddComponent<engine::CameraBlender>();
    auto& vcamObject = Create("zoom");
    vcam_ = &vcamObject.AddComponent<engine::VirtualCamera>();
    composer_ = &vcamObject.AddComponent<engine::CameraGroupComposer>();
    vcam_->SetLookAt(&group_->GetTransform());
    group_->AddMember(&Point("left", {-3, 0, 30}), 1.0f, 1.0f);
    group_->AddMember(&Point("right", {3, 0, 30}), 1.0f, 1.0f);
    group_->DoUpdate();  // centre (0, 0, 30), radius 4
  }

  /// Fraction of the screen's width that the group's bounding sphere spans, measured through the
  /// camera's projection of the sphere's outline.
  float SpanOfWidth() const {
    // Assumes that the view is aimed at the group's centre, so that the sphere's middle falls on
    // the middle of the screen. The eye must also be outside the sphere, or asin has no valid
    // input.
    const Vec3 eye = camera_->GetTransform().GetPosition();
    const Vec3 toCenter = group_->GetCenter() - eye;
    const float d = glm::length(toCenter);
    const float r = group_->GetRadius();
    // The outline point to the camera's right: seen at asin(r / d) off the centre.
    const float angle = glm::degrees(std::asin(r / d));
    const Vec3 side = engine::math::AngleAxis(angle, camera_->GetTransform().Up()) * toCenter;
    // The sight line touching the sphere has length sqrt(d * d - r * r), from the right triangle
    // of eye, centre and touching point. For d = 30 and r = 4 that is about 29.7.
    const Vec3 outline = eye + glm::normalize(side) * std::sqrt(d * d - r * r);
    const float x = camera_->WorldToScreenPoint(outline).x;
    // Offset from the middle over half the width, which equals the full span over the full width.
    // On a screen 1080 wide, x = 810 gives 270 / 540 = 0.5.
    return (x - camera_->pixelWidth * 0.5f) / (camera_->pixelWidth * 0.5f);
  }

  engine::Camera* camera_ = nullptr;
  engine::CameraBlender* blender_ = nullptr;
  engine::VirtualCamera* vcam_ = nullptr;
  engine::CameraGroupComposer* composer_ = nullptr;
};

TEST_F(GroupComposerTest, ZoomFramesTheGroupAtTheFramingSize) {
  for (float size : {0.8f, 0.6f, 0.5f}) {
    composer_->SetFramingSize(size);
    blender_->DoUpdate(0.0f);
    EXPECT_NEAR(SpanOfWidth(), size, 1e-3f) << "framing " << size;
    // Zooming changes the lens alone, so the camera stays at the origin.
    EXPECT_THAT(camera_->GetTransform().GetPosition(), Near3(Vec3(0, 0, 0), 1e-5f));
  }
  // A smaller framing is a narrower field of view, within the composer's limits.
  composer_->SetFramingSize(0.05f);
  // Showing the group at a twentieth of the width needs a wider view than the limit allows, so the
  // result stops at the maximum. Raising the limit to 170 then lets the requested size be met.
  blender_->DoUpdate(0.0f);
  EXPECT_FLOAT_EQ(camera_->fieldOfView, composer_->maximumFieldOfView);
  composer_->maximumFieldOfView = 170.0f;
  blender_->DoUpdate(0.0f);
  EXPECT_NEAR(SpanOfWidth(), 0.05f, 1e-3f);

  // A landscape screen is limited by its height instead.
  camera_->pixelWidth = 1920;
  camera_->pixelHeight = 1080;
  composer_->SetFramingSize(0.5f);
  blender_->DoUpdate(0.0f);
  // A point at the group's depth on the sight line that touches the top of the sphere: 4 * 30 /
  // sqrt(884) is about 4.04, slightly above the radius because the line touches the sphere nearer
  // the eye.
  const Vec3 top =
      camera_->WorldToScreenPoint(Vec3(0, 4.0f * 30.0f / std::sqrt(900.0f - 16.0f), 30.0f));
  EXPECT_NEAR((top.y - 540.0f) / 540.0f, 0.5f, 2e-3f);
}

TEST_F(GroupComposerTest, DollyMovesAlongTheViewAndKeepsTheLens) {
  composer_->adjustment = engine::GroupFramingAdjustment::DollyOnly;
  vcam_->lens.fieldOfView = 40.0f;
  vcam_->GetTransform().SetPosition({0, 5, 0});
  // The direction to the centre is kept for comparison: a dolly may change the distance but must
  // not turn this line.
  const Vec3 toCenterBefore = glm::normalize(Vec3(0, 0, 30) - Vec3(0, 5, 0));
  composer_->SetFramingSize(0.5f);
  blender_->DoUpdate(0.0f);
  EXPECT_FLOAT_EQ(camera_->fieldOfView, 40.0f);
  EXPECT_NEAR(SpanOfWidth(), 0.5f, 1e-3f);
  const Vec3 eye = camera_->GetTransform().GetPosition();
  EXPECT_THAT(glm::normalize(Vec3(0, 0, 30) - eye), Near3(toCenterBefore, 1e-4f));
  // Framing the group larger brings the camera nearer.
  composer_->SetFramingSize(0.9f);
  blender_->DoUpdate(0.0f);
  EXPECT_LT(glm::length(Vec3(0, 0, 30) - camera_->GetTransform().GetPosition()),
            glm::length(Vec3(0, 0, 30) - eye));
  EXPECT_NEAR(SpanOfWidth(), 0.9f, 1e-3f);
}

TEST_F(GroupComposerTest, OnlyAnEnabledComposerFramesAndAMovedMemberReframesAfterUpdate) {
  // Leaves room for the wider group below, whose framing would otherwise be able to hit the limit.
  composer_->maximumFieldOfView = 120.0f;
  composer_->SetFramingSize(0.5f);
  blender_->DoUpdate(0.0f);
  const float framed = camera_->fieldOfView;
  composer_->SetEnabled(false);
  EXPECT_EQ(vcam_->GetGroupComposer(), composer_);  // still there, but not framing
  blender_->DoUpdate(0.0f);
  // With the composer off, the camera takes the virtual camera's own lens value.
  EXPECT_FLOAT_EQ(camera_->fieldOfView, vcam_->lens.fieldOfView);
  composer_->SetEnabled(true);
  // Members that spread out widen the view once the group is updated.
  group_->targets[1].target->SetPosition({9, 0, 30});
  // The members now stand at x = -3 and 9, so the centre moves to x = 3 and the radius grows from
  // 4 to 7. The blender must run after this to aim and frame with the new values.
  group_->DoUpdate();
  blender_->DoUpdate(0.0f);
  EXPECT_GT(camera_->fieldOfView, framed);
  EXPECT_NEAR(SpanOfWidth(), 0.5f, 1e-3f);
}

}  // namespace
