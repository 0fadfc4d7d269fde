#include "game/weapons/tap_to_shoot_handler.h"

#include "engine/camera/camera.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/debug_lines.h"
#include "engine/ui/image.h"

void TapToShootHandler::Inject(CamController* camController) {
  camController_ = engine::Ref<CamController>(camController);
}

void TapToShootHandler::OnPointerClick(const engine::PointerEventData& eventData) {
  if (!IsEnabled()) return;
  pendingClickPoint_ = engine::Vec3(eventData.position.x, eventData.position.y, 0.0f);
}

void TapToShootHandler::LateUpdate() {
  if (!pendingClickPoint_) return;
  // Taken before it is processed: a listener that throws, or a missing camera, ends this
  // processing with an error, and the same tap must not be raised again next frame.
  const engine::Vec3 point = *pendingClickPoint_;
  pendingClickPoint_.reset();
  ProcessTap(point);
}

void TapToShootHandler::ProcessTap(engine::Vec3 screenPoint) {
  // A missing controller or camera throws here (an empty Ref), which the engine logs.
  const engine::Ref<engine::Camera> camera(camController_->CurrentCamera());
  const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
  const engine::LayerMask mask = engine::LayerMask::GetMask("Default");
  const std::optional<engine::RaycastHit> hit =
      engine::Physics::Raycast(ray.origin, ray.direction, kRayLength, mask);
  if (!hit) {
    ShotNowhere.Raise(ray.direction, kMissDistance);
    return;
  }
  // Only the collider's own object counts: a shoot target on a parent or child is scenery here.
  if (auto* target = hit->collider->GetSceneObject().GetComponent<IShootTarget>())
    Shot.Raise(*target);
  else
    ShotNowhere.Raise(ray.direction, hit->distance);
  engine::DebugLines::DrawLine(ray.origin, hit->point, engine::Color{0, 1, 1, 1},
                               kDebugLineSeconds);
}

void TapToShootHandler::OnEnable() {
  SetTapImageEnabled(true);
  StateChanged.Raise(true);
}

void TapToShootHandler::OnDisable() {
  SetTapImageEnabled(false);
  StateChanged.Raise(false);
}

void TapToShootHandler::SetTapImageEnabled(bool enabled) {
  if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(enabled);
}
