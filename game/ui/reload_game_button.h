#pragma once
// ReloadGameButton: a view with a button on its own object whose click raises Clicked. It never
// shows on the first level. Nothing in the game listens or calls Show: both are there for
// authored UI events.

#include <memory>

#include "engine/core/event.h"
#include "game/level_flow/progress_holder.h"
#include "game/ui/ui_view.h"

namespace Framework::UI {

class ReloadGameButton : public UIView {
 public:
  /// Raised by a click on the button of the view's object.
  engine::Event<> Clicked;

  void Inject(std::shared_ptr<Velmora::Leveling::ProgressHolder> ph);

  /// Shows the view when `show` is true and the level shown to the player is not 1; hides it
  /// otherwise.
  void Show(bool show) override;

  void Awake() override;
  /// Drops every subscriber of Clicked.
  void OnDestroy() override;

 private:
  std::shared_ptr<Velmora::Leveling::ProgressHolder> ph_;
};

}  // namespace Framework::UI
