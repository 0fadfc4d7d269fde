/*
 * Keeps the list of enabled cameras and converts between world, viewport and screen points.
 * OnEnable and OnDisable maintain the list, whose order decides which qualifying camera Main()
 * returns. The point conversions work directly from the transform, field of view and pixel size,
 * sharing ViewDirection and TanHalfFov, and do not go through the matrices.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Holds plain pointers that own nothing, so the destructor must also take the camera out.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

void Forget(Camera* camera) {
  std::erase(Enabled(), camera);
}

}  // namespace

Camera::~Camera() {
  Forget(this);
}

void Camera::OnEnable() {
  // Removing first keeps a camera from being listed twice; enabling it again moves it to the end.
  Forget(this);
  Enabled().push_back(this);
}

void Camera::OnDisable() {
  Forget(this);
}

Camera* Camera::Main() {
  for (Camera* camera : Enabled())
    if (camera->isMain || camera->CompareTag(kMainCameraTag)) return camera;
  return nullptr;
}

const std::vector<Camera*>& Camera::AllEnabled() {
  return Enabled();
}

float Camera::GetAspect() const {
  if (pixelWidth <= 0 || pixelHeight <= 0) return 1.0f;
  return static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight);
}

Vec2 Camera::GetScreenSize() const {
  return {static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
}

CameraLens Camera::GetLens() const {
  return {fieldOfView, nearClipPlane, farClipPlane};
}

void Camera::SetLens(const CameraLens& lens) {
  fieldOfView = lens.fieldOfView;
  nearClipPlane = lens.nearClipPlane;
  farClipPlane = lens.farClipPlane;
}

float Camera::TanHalfFov() const {
  // The clamp keeps the tangent above zero, since WorldToViewportPoint divides by it, and short of
  // 180 degrees, where it has no finite value.
  return std::tan(glm::radians(std::clamp(fieldOfView, 1e-3f, 179.0f)) * 0.5f);
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  const Vec3 eye = t.GetPosition();
  return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

Mat4 Camera::ProjectionMatrix() const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), GetAspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::ViewDirection(const Vec3& screenPoint) const {
  const Vec2 size = GetScreenSize();
  // Maps pixels to -1..1: on a 1080-pixel width, x = 540 gives 0 and x = 1080 gives 1. An empty
  // screen gives the centre.
  const float ndcX = size.x > 0 ? 2.0f * screenPoint.x / size.x - 1.0f : 0.0f;
  const float ndcY = size.y > 0 ? 2.0f * screenPoint.y / size.y - 1.0f : 0.0f;
  const float tanHalf = TanHalfFov();
  return {ndcX * tanHalf * GetAspect(), ndcY * tanHalf, 1.0f};
}

Ray Camera::ScreenPointToRay(const Vec3& screenPoint) const {
  const Transform& t = GetTransform();
  const Quat rotation = t.GetRotation();
  const Vec3 view = ViewDirection(screenPoint);
  Ray ray;
  // `view` has z = 1, so scaling it by nearClipPlane lands exactly on the near plane, also away
  // from the screen centre.
  ray.origin = t.GetPosition() + rotation * (view * nearClipPlane);
  ray.direction = glm::normalize(rotation * view);
  return ray;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& worldPoint) const {
  const Transform& t = GetTransform();
  const Vec3 view = glm::inverse(t.GetRotation()) * (worldPoint - t.GetPosition());
  const float tanHalf = TanHalfFov();
  // On the camera plane itself a point has no screen position; keep it finite.
  const float depth = std::abs(view.z) > 1e-6f ? view.z : 1e-6f;
  // Behind the camera the depth is negative, which mirrors x and y, so callers must check z before
  // using them.
  const float ndcX = view.x / (depth * tanHalf * GetAspect());
  const float ndcY = view.y / (depth * tanHalf);
  return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& worldPoint) const {
  const Vec3 viewport = WorldToViewportPoint(worldPoint);
  const Vec2 size = GetScreenSize();
  return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

// Here z is depth along the view axis, not distance along the ray; z = 0 gives the camera's own
// position for every pixel.
Vec3 Camera::ScreenToWorldPoint(const Vec3& screenPoint) const {
  const Transform& t = GetTransform();
  return t.GetPosition() + t.GetRotation() * (ViewDirection(screenPoint) * screenPoint.z);
}

}  // namespace engine
