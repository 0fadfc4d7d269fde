// Virtual cameras and the blender: which camera is live (priority, the latest enabled on a
// tie), follow and look-at targets, blends to a new live camera, explicit and automatic updates,
// and a rig authored in a scene file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_blender.h"
#include "engine/camera/camera_group_composer.h"
#include "engine/camera/camera_target_group.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/transform.h"
#include "tests/support/engine_test.h"
#include "tests/support/expect_near.h"

namespace {

using engine::Vec3;
using engine::VirtualCamera;

using testing_support::Near3;

class CameraBlenderTest : public testing_support::EngineTest {
 protected:
  CameraBlenderTest() {
    auto& cameraObject = Create("Main Camera");
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    camera_ = &cameraObject.AddComponent<engine::Camera>();
    blender_ = &cameraObject.AddComponent<engine::CameraBlender>();
    blender_->blendStyle = engine::CameraBlendStyle::Linear;
    blender_->defaultBlendTime = 1.0f;
  }

  VirtualCamera& MakeVcam(const std::string& name, int priority, const Vec3& position,
                          bool enabled = true) {
    auto& object = Create(name);
    object.GetTransform().SetPosition(position);
    auto& vcam = object.AddComponent<VirtualCamera>();
    vcam.priority = priority;
    vcam.SetEnabled(enabled);
    return vcam;
  }

  Vec3 CameraPosition() const { return camera_->GetTransform().GetPosition(); }

  engine::Camera* camera_ = nullptr;
  engine::CameraBlender* blender_ = nullptr;
};

TEST_F(CameraBlenderTest, LiveCameraIsTheHighestPriorityAndTheLatestEnabledOnATie) {
  auto& a = MakeVcam("A", 10, {0, 0, 0});
  auto& b = MakeVcam("B", 10, {1, 0, 0});
  auto& c = MakeVcam("C", 5, {2, 0, 0});
  // Each step changes the cameras, then asks which one is live.
  const std::vector<std::pair<std::function<void()>, VirtualCamera*>> steps = {
      {[] {}, &b},  // tie: B was enabled last
      {[&] {        // re-enabling A makes it the latest
         a.SetEnabled(false);
         a.SetEnabled(true);
       },
       &a},
      {[&] { b.priority = 11; }, &b},  // priority beats recency
      {[&] { b.SetEnabled(false); }, &a},
      {[&] { a.GetSceneObject().SetActive(false); }, &c},  // an inactive object is off
      {[&] {  // reactivating the object enables A again
         c.priority = 10;
         a.GetSceneObject().SetActive(true);
       },
       &a},
      {[&] {
         c.SetEnabled(false);
         c.SetEnabled(true);
       },
       &c},
      {[&] {
         c.SetEnabled(false);
         a.SetEnabled(false);
       },
       nullptr},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].first();
    EXPECT_EQ(VirtualCamera::FindLive(), steps[i].second) << "step " << i;
    blender_->DoUpdate(0.1f);
    EXPECT_EQ(blender_->GetActiveVirtualCamera(), steps[i].second) << "step " << i;
  }
}

TEST_F(CameraBlenderTest, TheLiveCameraIsKnownAfterAnUpdateAndDrivesTheMainCamera) {
  auto& a = MakeVcam("A", 10, {0, 1, 0});
  a.lens.fieldOfView = 40.0f;
  a.GetTransform().SetEulerAngles({0, 90, 0});
  EXPECT_EQ(blender_->GetActiveVirtualCamera(), nullptr);  // nothing until the first update
  Frames(3);  // the blender is updated explicitly: frames alone do nothing
  EXPECT_EQ(blender_->GetActiveVirtualCamera(), nullptr);
  EXPECT_THAT(CameraPosition(), Near3(Vec3(0, 0, 0), 1e-6f));

  blender_->DoUpdate(0.02f);
  EXPECT_EQ(blender_->GetActiveVirtualCamera(), &a);
  EXPECT_FALSE(blender_->IsBlending());  // the first live camera is a cut
  EXPECT_THAT(CameraPosition(), Near3(Vec3(0, 1, 0), 1e-5f));
  EXPECT_THAT(camera_->GetTransform().Forward(), Near3(Vec3(1, 0, 0), 1e-5f));
  EXPECT_FLOAT_EQ(camera_->fieldOfView, 40.0f);

  // With no live camera the main camera stays where it was.
  a.SetEnabled(false);
  blender_->DoUpdate(0.02f);
  EXPECT_EQ(blender_->GetActiveVirtualCamera(), nullptr);
  EXPECT_THAT(CameraPosition(), Near3(Vec3(0, 1, 0), 1e-5f));

  // A destroyed live camera reads as none at once.
  a.SetEnabled(true);
  blender_->DoUpdate(0.02f);
  engine::Destroy(&a.GetSceneObject());
  Frames(1);
  EXPECT_EQ(blender_->GetActiveVirtualCamera(), nullptr);
}

TEST_F(CameraBlenderTest, BlendsToANewLiveCameraOverTheDefaultTime) {
  auto& a = MakeVcam("A", 10, {0, 0, 0});
  a.lens.fieldOfView = 40.0f;
  blender_->DoUpdate(0.1f);
  std::vector<std::pair<std::string, std::string>> changes;
  blender_->LiveCameraChanged.Subscribe([&](VirtualCamera* in, VirtualCamera* out) {
    changes.emplace_back(in ? in->GetName() : "-", out ? out->GetName() : "-");
  });

  auto& b = MakeVcam("B", 20, {10, 0, 0});
  b.lens.fieldOfView = 60.0f;
  blender_->DoUpdate(0.1f);  // the switch: the blend starts from what is on screen
  EXPECT_EQ(blender_->GetActiveVirtualCamera(), &b);
  EXPECT_TRUE(blender_->IsBlending());
  EXPECT_THAT(CameraPosition(), Near3(Vec3(0, 0, 0), 1e-5f));
  blender_->DoUpdate(0.25f);
  EXPECT_THAT(CameraPosition(), Near3(Vec3(2.5f, 0, 0), 1e-4f));
  EXPECT_NEAR(camera_->fieldOfView, 45.0f, 1e-3f);
  // The outgoing camera keeps being evaluated: if it moves, the blend follows it.
  a.GetTransform().SetPosition({0, 4, 0});
  blender_->DoUpdate(0.25f);
  EXPECT_THAT(CameraPosition(), Near3(Vec3(5, 2, 0), 1e-4f));
  EXPECT_NEAR(blender_->GetBlendProgress(), 0.5f, 1e-5f);
  blender_->DoUpdate(0.6f);
  EXPECT_FALSE(blender_->IsBlending());
  EXPECT_THAT(CameraPosition(), Near3(Vec3(10, 0, 0), 1e-5f));
  EXPECT_FLOAT_EQ(camera_->fieldOfView, 60.0f);
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"B", "A"}}));

  // Switching back in the middle of a blend starts from the view of that moment.
  b.SetEnabled(false);
  blender_->DoUpdate(0.1f);
  blender_->DoUpdate(0.5f);
  const Vec3 middle = CameraPosition();
  EXPECT_THAT(middle, Near3(Vec3(5, 2, 0), 1e-4f));
  b.SetEnabled(true);
  blender_->DoUpdate(0.1f);
  EXPECT_THAT(CameraPosition(), Near3(middle, 1e-4f));
  blender_->DoUpdate(0.5f);
  EXPECT_THAT(CameraPosition(), Near3(glm::mix(middle, Vec3(10, 0, 0), 0.5f), 1e-4f));
}

TEST_F(CameraBlenderTest, BlendStylesShapeTheBlend) {
  struct Case {
    engine::CameraBlendStyle style;
    float time;
    float xAfterQuarterSecond;
  };
  const Case cases[] = {
      {engine::CameraBlendStyle::Linear, 1.0f, 2.5f},
      {engine::CameraBlendStyle::EaseInOut, 1.0f, 10.0f * 0.15625f},  // smoothstep(0.25)
      {engine::CameraBlendStyle::Cut, 1.0f, 10.0f},
      {engine::CameraBlendStyle::Linear, 0.0f, 10.0f},  // no time: a cut
  };
  auto& a = MakeVcam("A", 10, {0, 0, 0});
  auto& b = MakeVcam("B", 20, {10, 0, 0}, false);
  for (const Case& c : cases) {
    blender_->blendStyle = c.style;
    blender_->defaultBlendTime = c.time;
    b.SetEnabled(false);
    blender_->DoUpdate(0.0f);
    blender_->DoUpdate(5.0f);  // settle on A
    ASSERT_THAT(CameraPosition(), Near3(a.GetTransform().GetPosition(), 1e-5f));
    b.SetEnabled(true);
    blender_->DoUpdate(0.0f);
    blender_->DoUpdate(0.25f);
    EXPECT_NEAR(CameraPosition().x, c.xAfterQuarterSecond, 1e-3f)
        << "style " << static_cast<int>(c.style) << " time " << c.time;
  }
}

TEST_F(CameraBlenderTest, AutomaticUpdateAdvancesBlendsInScaledOrRealTime) {
  blender_->updateMode = engine::CameraUpdateMode::LateUpdate;
  MakeVcam("A", 10, {0, 0, 0});
  Frames(1);
  MakeVcam("B", 20, {12, 0, 0});
  engine::Time::SetTimeScale(0.5f);
  Frames(1);   // switch
  Frames(30);  // half a second of real time, a quarter of scaled time
  EXPECT_NEAR(CameraPosition().x, 3.0f, 1e-3f);
  blender_->ignoreTimeScale = true;
  Frames(15);  // another quarter second, now in real time
  EXPECT_NEAR(CameraPosition().x, 6.0f, 1e-3f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(CameraBlenderTest, FollowAndLookAtTargetsPlaceAndTurnTheView) {
  auto& player = Create("player");
  player.GetTransform().SetPosition({5, 0, 5});
  player.GetTransform().SetEulerAngles({0, 90, 0});  // faces +X
  auto& enemy = Create("enemy");
  enemy.GetTransform().SetPosition({5, 2, 25});

  auto& vcam = MakeVcam("follow", 10, {100, 100, 100});
  vcam.SetFollow(&player.GetTransform());
  vcam.followOffset = {0, 2, -4};  // behind and above, in the player's frame
  blender_->DoUpdate(0.0f);
  EXPECT_THAT(CameraPosition(), Near3(Vec3(1, 2, 5), 1e-4f));
  EXPECT_THAT(vcam.GetTransform().GetPosition(), Near3(Vec3(1, 2, 5), 1e-4f));

  vcam.binding = engine::FollowBinding::World;
  vcam.SetLookAt(&enemy.GetTransform());
  blender_->DoUpdate(0.0f);
  const Vec3 eye(5, 2, 1);
  EXPECT_THAT(CameraPosition(), Near3(eye, 1e-4f));
  EXPECT_THAT(camera_->GetTransform().Forward(),
              Near3(glm::normalize(Vec3(5, 2, 25) - eye), 1e-4f));
  // The enemy is in the middle of the screen.
  const Vec3 onScreen = camera_->WorldToScreenPoint(enemy.GetTransform().GetPosition());
  EXPECT_NEAR(onScreen.x, 540.0f, 0.05f);
  EXPECT_NEAR(onScreen.y, 960.0f, 0.05f);

  // A shoulder offset moves the view sideways without turning it: the enemy moves left of the
  // middle, the view looks the same way.
  vcam.shoulderOffset = {1.5f, 0, 0};
  blender_->DoUpdate(0.0f);
  const Vec3 forward = glm::normalize(Vec3(5, 2, 25) - eye);
  EXPECT_THAT(camera_->GetTransform().Forward(), Near3(forward, 1e-4f));
  EXPECT_THAT(CameraPosition(), Near3(eye + camera_->GetTransform().Right() * 1.5f, 1e-4f));
  EXPECT_NEAR(camera_->GetTransform().Right().x, 1.0f, 1e-4f);
  EXPECT_LT(camera_->WorldToScreenPoint(enemy.GetTransform().GetPosition()).x, 500.0f);
  vcam.shoulderOffset = Vec3{0.0f};

  // Without targets the view is the camera's own transform.
  vcam.SetFollow(nullptr);
  vcam.SetLookAt(nullptr);
  vcam.GetTransform().SetPosition({7, 7, 7});
  blender_->DoUpdate(0.0f);
  EXPECT_THAT(CameraPosition(), Near3(Vec3(7, 7, 7), 1e-5f));
}

class AuthoredCameraTest : public testing_support::EngineTest {};

TEST_F(AuthoredCameraTest, ScenesAuthorAWholeRig) {
  const std::string scene = R"({"name": "Rig", "objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [
       {"type": "Engine.Camera", "fields": {"fieldOfView": 50, "pixelWidth": 720,
                                            "pixelHeight": 1280}},
       {"type": "Engine.CameraBlender", "id": "brain", "fields": {"updateMode": "LateUpdate",
          "blendStyle": "Cut", "defaultBlendTime": 0.5}}]},
    {"name": "Hero", "id": "hero", "transform": {"position": [0, 0, 0]}},
    {"name": "Foe", "id": "foe", "transform": {"position": [2, 0, 4]}},
    {"name": "Group", "id": "group", "components": [{"type": "Engine.CameraTargetGroup",
       "fields": {"targets": [{"target": {"ref": "hero"}, "weight": 1, "radius": 0.5},
                              {"target": {"ref": "foe"}, "weight": 1, "radius": 0.5}]}}]},
    {"name": "Wide", "components": [{"type": "Engine.VirtualCamera", "fields": {
       "priority": 5, "follow": {"ref": "hero"}, "followOffset": [0, 3, -6],
       "lens": {"fieldOfView": 70, "nearClipPlane": 0.5, "farClipPlane": 500}}}]},
    {"name": "Zoom", "components": [
       {"type": "Engine.VirtualCamera", "enabled": true, "fields": {"priority": 9,
          "follow": {"ref": "hero"}, "lookAt": {"ref": "group"}, "binding": "World",
          "followOffset": [0, 2, -20]}},
       {"type": "Engine.CameraGroupComposer", "fields": {"framingSize": 0.6,
          "adjustment": "ZoomOnly", "minimumFieldOfView": 5, "maximumFieldOfView": 80}}]}]})";
  Eng().GetSystem<engine::AssetLibrary>().LoadSceneText(scene, "rig.json", ActiveScene());
  ASSERT_TRUE(Errors().empty());
  Frames(2);
  auto* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->GetAspect(), 720.0f / 1280.0f);
  auto* blender = camera->GetComponent<engine::CameraBlender>();
  auto* zoom = ActiveScene().FindObject("Zoom")->GetComponent<VirtualCamera>();
  EXPECT_EQ(blender->GetActiveVirtualCamera(), zoom);
  ASSERT_NE(zoom->GetGroupComposer(), nullptr);
  EXPECT_FLOAT_EQ(zoom->GetGroupComposer()->framingSize, 0.6f);
  EXPECT_THAT(camera->GetTransform().GetPosition(), Near3(Vec3(0, 2, -20), 1e-4f));
  // Aimed at the group's centre and zoomed in from the lens's own 60 degrees.
  EXPECT_THAT(camera->GetTransform().Forward(),
              Near3(glm::normalize(Vec3(1, 0, 2) - Vec3(0, 2, -20)), 1e-4f));
  EXPECT_LT(camera->fieldOfView, 60.0f);
  EXPECT_GT(camera->fieldOfView, 5.0f);

  zoom->SetEnabled(false);
  Frames(1);
  auto* wide = ActiveScene().FindObject("Wide")->GetComponent<VirtualCamera>();
  EXPECT_EQ(blender->GetActiveVirtualCamera(), wide);
  EXPECT_THAT(camera->GetTransform().GetPosition(), Near3(Vec3(0, 3, -6), 1e-4f));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);
  EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.5f);
}

}  // namespace
