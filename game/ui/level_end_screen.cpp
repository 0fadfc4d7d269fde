/*
 * Shows and hides a panel through its object's active state, with the button wired to Close at
 * wake-up.
 */
#include "game/ui/level_end_screen.h"

#include <string>

#include "engine/core/scene_object.h"

namespace Ui {

void LevelEndScreen::Show(int level) {
  if (engine::Text* label = levelText.Get()) label->SetText("LEVEL " + std::to_string(level));
  GetSceneObject().SetActive(true);
}

void LevelEndScreen::Close() {
  // Hidden before the event, so that a listener that shows this screen again is not undone.
  GetSceneObject().SetActive(false);
  OnClosed.Raise();
}

void LevelEndScreen::Awake() {
  if (engine::Button* button = next.Get()) button->AddListener(*this, [this] { Close(); });
}

}  // namespace Ui
