#pragma once
// AnalyticsInit: the consent side of analytics. At wake-up (after the scene pass has given it the
// consent window) it hides the window, listens for the player's acceptance, and shuts the
// analytics gate (engine::Services::SetAnalyticsGate) on the recorded consent, so that no
// analytics event is written anywhere until the player has accepted. Acceptance stores the
// integer 1 under "GdprConsent" in the key-value store and saves it at once; the game never
// clears it, so it holds across scene loads and restarts.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/analytics/consent_window.h"

class AnalyticsInit : public engine::Behaviour {
 public:
  /// The store key of the consent flag; the integer 1 means given, anything else not.
  static constexpr const char* GdprConsentKey = "GdprConsent";

  /// Receives the consent window.
  void Inject(Frameworks::PrivacyPolicy::ConsentWindow* consentWindow);

  /// Installs the analytics gate, hides the window and listens to its Accepted. Without a
  /// window, logs an error (the gate is installed all the same).
  void Awake() override;

  /// Shows or hides the window while no consent is recorded; once it is, does nothing.
  void SetVisible(bool show);

  /// Whether the store holds the integer 1 under "GdprConsent".
  static bool HasConsent();
  /// Makes analytics events wait for HasConsent (engine::Services::SetAnalyticsGate).
  static void GateAnalytics();

  Frameworks::PrivacyPolicy::ConsentWindow* consentWindow() const { return consentWindow_.Get(); }

 private:
  void OnConsent();

  engine::Ref<Frameworks::PrivacyPolicy::ConsentWindow> consentWindow_;
};
