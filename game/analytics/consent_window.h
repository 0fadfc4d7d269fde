#pragma once
// ConsentWindow: the window that asks the player to accept the privacy policy. Its two policy
// buttons open the policy page in the device's browser; its accept button raises Accepted and
// closes the window; its "not now" button only closes it (nothing is recorded, so the game asks
// again at its next start). What consent means is up to the listener (AnalyticsInit records it).

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace Frameworks::PrivacyPolicy {

class ConsentWindow : public engine::Behaviour {
 public:
  /// Authored: open the policy page.
  engine::Ref<engine::Button> terms;
  /// Authored: open the policy page.
  engine::Ref<engine::Button> privacy;
  /// Authored: accept the policy.
  engine::Ref<engine::Button> accept;
  /// Authored: decline for now: the window closes and analytics stay off.
  engine::Ref<engine::Button> later;
  /// Authored: the policy page's address; the game's built-in address by default.
  std::string policyUrl;

  /// Raised when the player accepts, before the window closes.
  engine::Event<> Accepted;

  ConsentWindow();

  /// Wires the buttons that are set: the policy buttons to OpenPolicy, accept to the accept
  /// reaction, later to closing the window.
  void Awake() override;

  /// Activates (true) or deactivates (false) the window's object.
  void Show(bool show);
  /// Asks the device to open `policyUrl` in its browser.
  void OpenPolicy();

 private:
  void OnAccept();
};

}  // namespace Frameworks::PrivacyPolicy
