/*
 * Turns an object towards the current virtual camera, which it asks an injected CamController for.
 */
#include "game/player/billboard.h"

#include "engine/core/scene_object.h"
#include "game/injection/injector.h"
#include "game/player/cam_controller.h"

void Billboard::Inject(CamController* camController) {
  camController_ = camController;
}

void Billboard::Awake() {
  kantrel::Injector::InjectToSceneObject(GetSceneObject(), false);
}

void Billboard::LateUpdate() {
  // Controller and camera are looked up on each call, so a camera switch is followed at the next
  // LateUpdate.
  CamController* controller = camController_.Get();
  if (controller == nullptr) return;
  engine::SceneObject* live = controller->CurrentVCam();
  if (live == nullptr) return;
  GetTransform().LookAt(live->GetTransform().GetPosition());
}
