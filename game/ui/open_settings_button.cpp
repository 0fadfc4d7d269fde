/*
 * Connects the object's own button at wake-up and looks the window up at each click, so a click
 * without a window does nothing.
 */
#include "game/ui/open_settings_button.h"

namespace Framework::UI {

void OpenSettingsButton::Inject(SettingsWindow* settingsWindow) {
  settingsWindow_ = settingsWindow;
}

void OpenSettingsButton::Awake() {
  btn_ = GetComponent<engine::Button>();
  if (engine::Button* button = btn_.Get())
    button->AddListener(*this, [this] {
      if (SettingsWindow* window = settingsWindow_.Get()) window->Show(true);
    });
}

}  // namespace Framework::UI
