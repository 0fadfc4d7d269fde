#pragma once
// Camera: what the scene is seen through. Its transform places it (looking along its +Z); its
// lens is the vertical field of view in degrees and the clip planes; its screen is
// `pixelWidth` x `pixelHeight` pixels (portrait 1080 x 1920 unless authored), with screen points
// in pixels from the bottom-left corner.
//
// The main camera is the first enabled camera, in order of enabling, that is tagged
// "MainCamera" or has `isMain` set.

#include <vector>

#include "engine/camera/camera_lens.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ray.h"

namespace engine {

class Camera : public Behaviour {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  int pixelWidth = 1080;
  int pixelHeight = 1920;
  /// Makes this the main camera without the "MainCamera" tag.
  bool isMain = false;

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;

  /// The main camera, or null when no enabled camera qualifies.
  static Camera* Main();
  /// Every enabled camera on an active object, in order of enabling.
  static const std::vector<Camera*>& AllEnabled();

  /// Width over height of the screen.
  float GetAspect() const;
  Vec2 GetScreenSize() const;
  CameraLens GetLens() const;
  void SetLens(const CameraLens& lens);

  /// World to view space: +Z forward, +X right, +Y up (left-handed, as the world).
  Mat4 ViewMatrix() const;
  /// Left-handed perspective projection (clip depth -1..1).
  Mat4 ProjectionMatrix() const;

  /// The ray from the near plane through a screen point (x, y in pixels; z is ignored).
  Ray ScreenPointToRay(const Vec3& screenPoint) const;
  /// A world point as (x, y) in screen pixels and z its depth in world units in front of the
  /// camera (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& worldPoint) const;
  /// The world point at screen (x, y) pixels and depth z in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
  /// A world point as a fraction of the screen: (0, 0) bottom-left, (1, 1) top-right; z depth.
  Vec3 WorldToViewportPoint(const Vec3& worldPoint) const;

 private:
  // Screen pixels to the view-space direction with z = 1.
  Vec3 ViewDirection(const Vec3& screenPoint) const;
  float TanHalfFov() const;
};

}  // namespace engine
