/*
 * Hides after raising, so a listener that calls Show during OnComplete still ends up with a hidden
 * screen.
 */
#include "game/ui/tutor_screen.h"

#include "engine/core/scene_object.h"

namespace Ui {

void TutorScreen::Show() {
  GetSceneObject().SetActive(true);
}

void TutorScreen::Hide() {
  GetSceneObject().SetActive(false);
}

void TutorScreen::OnPointerClick(const engine::PointerEventData&) {
  if (!OnComplete.Empty()) OnComplete.Raise();
  Hide();
}

}  // namespace Ui
