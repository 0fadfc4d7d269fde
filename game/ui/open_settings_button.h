#pragma once
// OpenSettingsButton: a button that shows the injected settings window when clicked. It uses
// the button on its own object.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/ui/settings_window.h"

namespace Framework::UI {

class OpenSettingsButton : public engine::Behaviour {
 public:
  void Inject(SettingsWindow* settingsWindow);

  void Awake() override;

 private:
  engine::Ref<engine::Button> btn_;
  engine::Ref<SettingsWindow> settingsWindow_;
};

}  // namespace Framework::UI
