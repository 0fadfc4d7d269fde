#include "game/ui/settings_window.h"

#include "engine/services/device_services.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/text.h"

namespace Framework::UI {

void SettingsWindow::OpenPolicy() {
  engine::Services::Device().OpenAddress(policyUrl);
}

bool SettingsWindow::SoundOn(engine::KeyValueStore& store) {
  return store.GetInt(SoundKey, 1) != 0;
}

void SettingsWindow::ToggleSound() {
  engine::KeyValueStore& store = engine::Services::Store();
  store.SetInt(SoundKey, SoundOn(store) ? 0 : 1);
  store.Save();
  ShowSoundLabel();
}

void SettingsWindow::ShowSoundLabel() {
  if (engine::Text* label = soundLabel.Get())
    label->text = SoundOn(engine::Services::Store()) ? "SOUND ON" : "SOUND OFF";
}

void SettingsWindow::Awake() {
  Show(false);
  ShowSoundLabel();
  if (engine::Button* button = sound.Get()) button->AddListener(*this, [this] { ToggleSound(); });
  if (engine::Button* button = close.Get()) button->AddListener(*this, [this] { Show(false); });
  if (engine::Button* button = privacy.Get()) button->AddListener(*this, [this] { OpenPolicy(); });
}

}  // namespace Framework::UI
