/*
 * Runs the settings panel, with the key-value store as the only home of its values: no copy is
 * kept in the window. A tap reads the store, writes the new value, saves, and then redraws the
 * labels from the store, so a label shows what was stored. Awake hides the panel, fills the labels
 * and wires whichever buttons are authored.
 */
#include "game/ui/settings_window.h"

#include <algorithm>
#include <utility>

#include "engine/services/device_services.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/text.h"

namespace Framework::UI {

void SettingsWindow::OpenPolicy() {
  engine::Services::Device().OpenAddress(policyUrl);
}

// Any non-zero integer counts as on, so a stored 2 reads as on and the next toggle writes 0.
bool SettingsWindow::SoundOn(engine::KeyValueStore& store) {
  return store.GetInt(SoundKey, 1) != 0;
}

void SettingsWindow::ToggleSound() {
  engine::KeyValueStore& store = engine::Services::Store();
  store.SetInt(SoundKey, SoundOn(store) ? 0 : 1);
  store.Save();
  ShowSoundLabel();
}

int SettingsWindow::VolumePercent(engine::KeyValueStore& store, Volume volume) {
  // The clamp covers values written by something else: a stored 140 reads as 100 and -5 as 0.
  return std::clamp(store.GetInt(VolumeKeys[static_cast<int>(volume)], 100), 0, 100);
}

void SettingsWindow::StepVolume(Volume volume) {
  engine::KeyValueStore& store = engine::Services::Store();
  // Integer division does the stepping: 100 gives 99 / 25 = 3, so 75; 60 gives 59 / 25 = 2, so 50;
  // 25 gives 0. Without the subtraction, 75 would stay at 75.
  const int now = VolumePercent(store, volume);
  // Down to the step below (a value between steps, from an older store, joins the grid), and
  // from off back to full.
  const int next = now == 0 ? 100 : (now - 1) / VolumeStep * VolumeStep;
  store.SetInt(VolumeKeys[static_cast<int>(volume)], next);
  store.Save();
  ShowVolumeLabels();
}

void SettingsWindow::ShowVolumeLabels() {
  // The order must match the Volume enum, because the loop turns the index into a Volume.
  const std::array<std::pair<engine::Text*, const char*>, 3> labels = {
      std::pair{masterVolumeLabel.Get(), "MASTER"}, std::pair{musicVolumeLabel.Get(), "MUSIC"},
      std::pair{effectsVolumeLabel.Get(), "EFFECTS"}};
  for (int i = 0; i < 3; ++i)
    if (engine::Text* label = labels[i].first)
      label->text =
          std::string(labels[i].second) + " " +
          std::to_string(VolumePercent(engine::Services::Store(), static_cast<Volume>(i))) + "%";
}

void SettingsWindow::ShowSoundLabel() {
  if (engine::Text* label = soundLabel.Get())
    label->text = SoundOn(engine::Services::Store()) ? "SOUND ON" : "SOUND OFF";
}

void SettingsWindow::Awake() {
  Show(false);
  ShowSoundLabel();
  if (engine::Button* button = sound.Get()) button->AddListener(*this, [this] { ToggleSound(); });
  ShowVolumeLabels();
  const std::array<std::pair<engine::Button*, Volume>, 3> volumes = {
      std::pair{masterVolume.Get(), Volume::Master}, std::pair{musicVolume.Get(), Volume::Music},
      std::pair{effectsVolume.Get(), Volume::Effects}};
  // The volume is copied into each listener, which runs long after this local array is gone.
  for (const auto& [button, volume] : volumes)
    if (button != nullptr) button->AddListener(*this, [this, v = volume] { StepVolume(v); });
  if (engine::Button* button = close.Get()) button->AddListener(*this, [this] { Show(false); });
  if (engine::Button* button = privacy.Get()) button->AddListener(*this, [this] { OpenPolicy(); });
}

}  // namespace Framework::UI
