#pragma once
// SettingsWindow: the settings panel. It hides itself at wake-up; its close button hides it and
// its privacy button asks the device to open the publisher's privacy-policy page. Its sound
// button switches the game's sound on and off: the switch is the integer under "Sound" in the
// key-value store, beside the consent flag (1 or absent: on, 0: off), saved at once; the sound
// label shows "SOUND ON" or "SOUND OFF".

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
  /// The page the privacy button opens; the build's address unless authored.
  std::string policyUrl = Frameworks::PrivacyPolicy::PrivacyPolicyAddress();

  /// Asks the device to open `policyUrl` in the browser.
  void OpenPolicy();

  /// Flips the sound switch in the store and saves it.
  void ToggleSound();

  void Awake() override;

  static constexpr const char* SoundKey = "Sound";
  /// Whether `store`'s sound switch is on.
  static bool SoundOn(engine::KeyValueStore& store);

 private:
  void ShowSoundLabel();
};

}  // namespace Framework::UI
