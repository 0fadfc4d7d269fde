/*
 * Shows an overlay and keeps its pointer on a world object by projecting the object's position to
 * the screen. Point sets the target, LateUpdate follows it, and a tap clears it.
 */
#include "game/scenario/tutorial.h"

#include "engine/camera/camera.h"
#include "engine/core/scene_object.h"

namespace Ui {

void Tutorial::Awake() {
  if (!showing_) GetSceneObject().SetActive(false);
}

void Tutorial::Point(engine::Transform* what) {
  target = what;
  if (what == nullptr) return;
  // Raised only around SetActive: a first activation runs Awake inside that call, and Awake would
  // otherwise hide the overlay again.
  showing_ = true;
  GetSceneObject().SetActive(true);
  showing_ = false;
  if (engine::tween::TweenAnimation* animation = anim.Get()) animation->Restart();
  PlacePointer();
}

void Tutorial::LateUpdate() {
  PlacePointer();
}

bool Tutorial::PlacePointer() {
  engine::Transform* what = target.Get();
  engine::RectTransform* rect = pointer.Get();
  engine::Camera* camera = engine::Camera::Main();
  if (what == nullptr || rect == nullptr || camera == nullptr) return false;
  const engine::Vec3 screen = camera->WorldToScreenPoint(what->GetPosition());
  rect->SetScreenPosition({screen.x, screen.y});
  return true;
}

void Tutorial::OnPointerClick(const engine::PointerEventData&) {
  Done.Raise();
  GetSceneObject().SetActive(false);
  target.Reset();
}

}  // namespace Ui
