#pragma once
// TutorScreen: the full-screen panel shown at every level start. A tap anywhere on it raises
// OnComplete (when someone listens) and hides it; the level flow subscribes just before showing
// it and unsubscribes in its reaction, so a later tap without a new subscriber only hides it.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_click_handler.h"

namespace Ui {

class TutorScreen : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  /// Raised by a tap on the screen, before it hides.
  engine::Event<> OnComplete;

  /// Activates the screen's object.
  void Show();
  /// Deactivates the screen's object.
  void Hide();

  void OnPointerClick(const engine::PointerEventData& eventData) override;
};

}  // namespace Ui
