#pragma once
// TapToShoot: a stand-alone tap surface of the UI framework. A tap on it hides it, then raises
// Clicked. (The game's shooting input is TapToShootHandler; nothing in the game listens here.)

#include "engine/core/event.h"
#include "engine/ui/pointer_click_handler.h"
#include "game/ui/ui_view.h"

namespace Framework::UI {

class TapToShoot : public UIView, public engine::IPointerClickHandler {
 public:
  /// Raised by a tap on the surface, after it has hidden itself.
  engine::Event<> Clicked;

  void OnPointerClick(const engine::PointerEventData& eventData) override;
};

}  // namespace Framework::UI
