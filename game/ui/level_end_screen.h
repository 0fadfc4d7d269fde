#pragma once
// LevelEndScreen: the base of the win and fail screens, full-screen panels that start hidden.
// Show puts the level number on the panel and shows it; the panel's `next` button closes it,
// which hides it and raises OnClosed. The screens only show and report: whoever listens to
// OnClosed decides what closing means (pay, advance, reload).

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Ui {

class LevelEndScreen : public engine::Behaviour {
 public:
  /// Raised after the screen has hidden itself.
  engine::Event<> OnClosed;

  /// Authored: the label that shows the level number.
  engine::Ref<engine::Text> levelText;
  /// Authored: the button that closes the screen.
  engine::Ref<engine::Button> next;

  /// Sets `levelText` to "LEVEL <level>", then activates the screen's object.
  virtual void Show(int level);
  /// Deactivates the screen's object, then raises OnClosed.
  virtual void Close();

  /// Connects `next` to Close (the first activation wakes the screen).
  void Awake() override;
};

}  // namespace Ui
