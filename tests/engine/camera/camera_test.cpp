// Cameras: screen rays and world-to-screen points agree with each other and with the matrices,
// the screen's origin is its bottom-left corner, and the main camera is found by tag or flag.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/runtime/engine.h"
#include "tests/support/engine_test.h"
#include "tests/support/expect_near.h"

namespace {

using engine::Vec3;

using testing_support::Near3;

// Supplies cameras placed at a known world pose, so that each test can work out by hand where a
// ray or a screen point must fall.
class CameraTest : public testing_support::EngineTest {
 protected:
  // Adds the camera last, to an object that already has its pose. Angles are in degrees, and the
  // returned reference belongs to the object, so it dies with it.
  engine::Camera& MakeCamera(const std::string& name, const Vec3& position, const Vec3& euler) {
    auto& object = Create(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles(euler);
    return object.AddComponent<engine::Camera>();
  }
};

TEST_F(CameraTest, ScreenRaysRoundTripThroughWorldToScreen) {
  struct Pose {
    Vec3 position;
    Vec3 euler;
    float fov;
    int width, height;
  };
  // The poses go from no rotation, through pitch and yaw, to all three angles with a landscape
  // screen, so a swapped axis or a mixed-up width and height shows.
  const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, 60.0f, 1080, 1920},
                        {{2, 3, -10}, {15, 30, 0}, 45.0f, 1080, 1920},
                        {{-4, 1, 7}, {-20, 200, 10}, 75.0f, 1920, 1080}};
  const engine::Vec2 fractions[] = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0.1f, 0.9f}, {0.73f, 0.2f}};
  for (const Pose& pose : poses) {
    // Cameras of earlier poses stay in the scene. That does no harm, as the checks go through this
    // reference and not through Camera::Main().
    auto& camera = MakeCamera("cam", pose.position, pose.euler);
    camera.fieldOfView = pose.fov;
    camera.pixelWidth = pose.width;
    camera.pixelHeight = pose.height;
    for (const engine::Vec2& f : fractions) {
      // Fractions scale to pixels: (0.1, 0.9) on a 1080 by 1920 screen is (108, 1728). The corners
      // (0, 0) and (1, 1) are included because errors in the field of view are largest there.
      const Vec3 screen(f.x * pose.width, f.y * pose.height, 0.0f);
      const engine::Ray ray = camera.ScreenPointToRay(screen);
      EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
      // The origin lies on the near plane.
      EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin).z, camera.nearClipPlane, 1e-4f);
      for (float distance : {1.0f, 25.0f, 140.0f}) {
        // The z that comes back is depth along the camera's forward axis, not distance along the
        // ray. Off centre the ray is slanted, so z grows by less than the distance, and the check
        // below only asks that it lies beyond the near plane.
        const Vec3 back = camera.WorldToScreenPoint(ray.GetPoint(distance));
        EXPECT_NEAR(back.x, screen.x, 0.05f) << f.x << "," << f.y << " at " << distance;
        EXPECT_NEAR(back.y, screen.y, 0.05f) << f.x << "," << f.y << " at " << distance;
        EXPECT_GT(back.z, camera.nearClipPlane);
        // Since back carries its depth in z, the inverse can find the very point on the ray and
        // not just its direction.
        EXPECT_THAT(camera.ScreenToWorldPoint(back), Near3(ray.GetPoint(distance), 2e-3f));
      }
    }
  }
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndScreenStartsBottomLeft) {
  auto& camera = MakeCamera("cam", {0, 0, 0}, {0, 0, 0});
  camera.fieldOfView = 60.0f;
  const engine::Vec2 size = camera.GetScreenSize();
  EXPECT_EQ(size, engine::Vec2(1080, 1920));
  EXPECT_NEAR(camera.GetAspect(), 1080.0f / 1920.0f, 1e-6f);

  // (540, 960) is the middle of the 1080 by 1920 screen, so its ray runs straight ahead.
  EXPECT_THAT(camera.ScreenPointToRay({540, 960, 0}).direction, Near3(Vec3(0, 0, 1), 1e-5f));
  const Vec3 top = camera.ScreenPointToRay({540, 1920, 0}).direction;
  // The full vertical angle is 60 degrees, so the top edge lies 30 degrees from the centre.
  EXPECT_NEAR(engine::math::Angle(top, Vec3(0, 0, 1)), 30.0f, 1e-3f);
  EXPECT_GT(top.y, 0.0f);
  const Vec3 right = camera.ScreenPointToRay({1080, 960, 0}).direction;
  // The horizontal half angle scales by its tangent, not by the angle itself: tan 30 is about
  // 0.577, times 1080 / 1920 gives about 0.325, whose arctangent is about 18 degrees. Scaling the
  // angle would give 16.9.
  const float halfWidth = glm::degrees(std::atan(std::tan(glm::radians(30.0f)) * 1080 / 1920));
  EXPECT_NEAR(engine::math::Angle(right, Vec3(0, 0, 1)), halfWidth, 1e-3f);
  EXPECT_GT(right.x, 0.0f);
  const Vec3 corner = camera.ScreenPointToRay({0, 0, 0}).direction;
  EXPECT_LT(corner.x, 0.0f);
  EXPECT_LT(corner.y, 0.0f);
  // A point to the right of and above the camera lands right of and above the centre.
  const Vec3 p = camera.WorldToScreenPoint({1, 1, 10});
  EXPECT_GT(p.x, 540.0f);
  EXPECT_GT(p.y, 960.0f);
  // Depth is 10 although the point is about 10.1 units away, because the sideways offset does not
  // count.
  EXPECT_NEAR(p.z, 10.0f, 1e-5f);
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraTest, WorldToScreenAgreesWithTheViewAndProjectionMatrices) {
  auto& camera = MakeCamera("cam", {3, -2, 5}, {25, -40, 5});
  camera.fieldOfView = 50.0f;
  // Matrices act on column vectors, so the view applies first and the projection second.
  const engine::Mat4 clipFromWorld = camera.ProjectionMatrix() * camera.ViewMatrix();
  for (const Vec3& world : {Vec3(0, 0, 20), Vec3(-5, 4, 30), Vec3(10, -3, 12)}) {
    const Vec3 screen = camera.WorldToScreenPoint(world);
    // The division by w below only stands for a visible point in front of the camera, so points up
    // to the near plane are left out.
    if (screen.z <= camera.nearClipPlane) continue;
    const engine::Vec4 clip = clipFromWorld * engine::Vec4(world, 1.0f);
    const Vec3 ndc = Vec3(clip) / clip.w;
    // Normalized coordinates run from -1 to 1, so 0 maps to 0.5 and then to pixel 540.
    EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 1080.0f, screen.x, 0.05f);
    EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 1920.0f, screen.y, 0.05f);
    EXPECT_NEAR(clip.w, screen.z, 1e-3f);  // left-handed: w is the depth along +Z
  }
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedOrFlagged) {
  auto& plain = MakeCamera("plain", {}, {});
  // Being enabled is not enough: without the tag or the flag a camera is never the main one.
  EXPECT_EQ(engine::Camera::Main(), nullptr);
  auto& tagged = MakeCamera("tagged", {}, {});
  tagged.GetSceneObject().SetTag(engine::Camera::kMainCameraTag);
  auto& flagged = MakeCamera("flagged", {}, {});
  flagged.isMain = true;
  EXPECT_EQ(engine::Camera::Main(), &tagged);  // the first enabled of the two
  tagged.SetEnabled(false);
  EXPECT_EQ(engine::Camera::Main(), &flagged);
  // An inactive object takes its camera out just as disabling the component does, and the tagged
  // one is still disabled here.
  flagged.GetSceneObject().SetActive(false);
  EXPECT_EQ(engine::Camera::Main(), nullptr);
  tagged.SetEnabled(true);
  EXPECT_EQ(engine::Camera::Main(), &tagged);
  engine::Destroy(&tagged.GetSceneObject());
  // Destruction waits for the end of the frame, so one has to pass before the camera is gone.
  Frames(1);
  EXPECT_EQ(engine::Camera::Main(), nullptr);
  plain.isMain = true;
  EXPECT_EQ(engine::Camera::Main(), &plain);
}

}  // namespace
