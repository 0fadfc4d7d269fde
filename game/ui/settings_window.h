#pragma once
// SettingsWindow: the settings panel. It hides itself at wake-up; its close button hides it and
// its privacy button asks the device to open the publisher's privacy-policy page. Its sound
// button switches the game's sound on and off: the switch is the integer under "Sound" in the
// key-value store, beside the consent flag (1 or absent: on, 0: off), saved at once; the sound
// label shows "SOUND ON" or "SOUND OFF". Beside it, a button per volume (master, music, effects)
// turns that volume down a step of 25 percent per tap, from off back to full: the volumes are
// integers from 0 to 100 under "MasterVolume", "MusicVolume" and "EffectsVolume" in the same
// store (absent: 100), saved at once, and each button's label shows its volume ("MUSIC 75%").

#include <array>
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/analytics/privacy_policy_address.h"
#include "game/ui/ui_view.h"

namespace engine {
class KeyValueStore;
class Text;
}  // namespace engine

namespace Framework::UI {

class SettingsWindow : public UIView {
 public:
  /// Authored buttons.
  engine::Ref<engine::Button> close;
  engine::Ref<engine::Button> privacy;
  engine::Ref<engine::Button> sound;
  engine::Ref<engine::Text> soundLabel;
  /// Authored volume buttons and their labels (each optional).
  engine::Ref<engine::Button> masterVolume;
  engine::Ref<engine::Text> masterVolumeLabel;
  engine::Ref<engine::Button> musicVolume;
  engine::Ref<engine::Text> musicVolumeLabel;
  engine::Ref<engine::Button> effectsVolume;
  engine::Ref<engine::Text> effectsVolumeLabel;
  /// The page the privacy button opens; the build's address unless authored.
  std::string policyUrl = Frameworks::PrivacyPolicy::PrivacyPolicyAddress();

  /// Asks the device to open `policyUrl` in the browser.
  void OpenPolicy();

  /// Flips the sound switch in the store and saves it.
  void ToggleSound();

  /// The three volumes, in the order of VolumeKeys.
  enum class Volume { Master = 0, Music = 1, Effects = 2 };
  /// Turns `volume` down one step (25) and saves it; off turns to full.
  void StepVolume(Volume volume);

  void Awake() override;

  static constexpr const char* SoundKey = "Sound";
  static constexpr std::array<const char*, 3> VolumeKeys = {"MasterVolume", "MusicVolume",
                                                            "EffectsVolume"};
  static constexpr int VolumeStep = 25;
  /// Whether `store`'s sound switch is on.
  static bool SoundOn(engine::KeyValueStore& store);
  /// `store`'s volume in percent, 0..100 (a value outside is clamped; absent is 100).
  static int VolumePercent(engine::KeyValueStore& store, Volume volume);

 private:
  void ShowSoundLabel();
  void ShowVolumeLabels();
};

}  // namespace Framework::UI
