/*
 * Raises an event for each click on its own button and filters Show by the player's level.
 */
#include "game/ui/reload_game_button.h"

#include "engine/ui/button.h"

namespace Framework::UI {

void ReloadGameButton::Inject(std::shared_ptr<Velmora::Leveling::ProgressHolder> ph) {
  ph_ = std::move(ph);
}

void ReloadGameButton::Show(bool show) {
  // At level index 1 even Show(true) hides the view. Without a progress holder the level does not
  // count as the first.
  const bool firstLevel = ph_ != nullptr && ph_->CurrentGlobalLevelIndex() == 1;
  UIView::Show(show && !firstLevel);
}

void ReloadGameButton::Awake() {
  if (auto* button = GetComponent<engine::Button>())
    button->AddListener(*this, [this] { Clicked.Raise(); });
}

void ReloadGameButton::OnDestroy() {
  Clicked.Clear();
}

}  // namespace Framework::UI
