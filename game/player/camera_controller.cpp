/*
 * Forwards look-at and zoom calls to the camera rig stored by Inject, which the injection at
 * wake-up is there to supply.
 */
#include "game/player/camera_controller.h"

#include "game/injection/injector.h"
#include "game/player/cam_controller.h"

namespace SplineScenario {

void CameraController::Inject(CamController* camController) {
  // Kept as a Ref, so the zoom calls find null and do nothing once the rig is gone.
  camController_ = camController;
}

void CameraController::Awake() {
  kantrel::Injector::InjectToSceneObject(GetSceneObject(), false);
}

void CameraController::LookAt(engine::Transform* target) {
  camController_->LookAt(target);
}

void CameraController::LookAtNone() {
  camController_->LookAtNone();
}

void CameraController::ZoomTo(engine::Transform* target) {
  // An unbound camera rig has been logged by the container.
  if (CamController* cams = camController_.Get()) cams->ZoomTo(target);
}

void CameraController::ZoomOut() {
  if (CamController* cams = camController_.Get()) cams->ZoomOut();
}

}  // namespace SplineScenario
