/*
 * Hides the window at wake-up and then connects both buttons, so it stays out of sight until
 * something calls Show(true).
 */
#include "game/ui/settings_window.h"

#include "engine/services/device_services.h"
#include "engine/services/services.h"

namespace Framework::UI {

void SettingsWindow::OpenPolicy() {
  // policyUrl is read at the click, so a later change still counts.
  engine::Services::Device().OpenAddress(policyUrl);
}

void SettingsWindow::Awake() {
  Show(false);
  if (engine::Button* button = close.Get()) button->AddListener(*this, [this] { Show(false); });
  if (engine::Button* button = privacy.Get()) button->AddListener(*this, [this] { OpenPolicy(); });
}

}  // namespace Framework::UI
