#pragma once
// SettingsWindow: the settings panel. It hides itself at wake-up; its close button hides it and
// its privacy button asks the device to open the publisher's privacy-policy page.

#include <string>

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "game/analytics/privacy_policy_address.h"
#include "game/ui/ui_view.h"

namespace Framework::UI {

class SettingsWindow : public UIView {
 public:
  /// Authored buttons.
  engine::Ref<engine::Button> close;
  engine::Ref<engine::Button> privacy;
  /// The page the privacy button opens; the build's address unless authored.
  std::string policyUrl = Frameworks::PrivacyPolicy::PrivacyPolicyAddress();

  /// Asks the device to open `policyUrl` in the browser.
  void OpenPolicy();

  void Awake() override;
};

}  // namespace Framework::UI
