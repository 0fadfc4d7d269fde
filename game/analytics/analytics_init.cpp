/*
 * Ties the analytics gate and the consent window to one stored flag. Inject must come before
 * Awake, which subscribes to the window it finds then. Acceptance writes the flag through
 * OnConsent, and HasConsent reads the store on each call, so no cached copy can go stale.
 */
#include "game/analytics/analytics_init.h"

#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"

void AnalyticsInit::Inject(Frameworks::PrivacyPolicy::ConsentWindow* consentWindow) {
  consentWindow_ = consentWindow;
}

void AnalyticsInit::Awake() {
  // Comes before the window check, so the early return below still leaves the gate installed.
  GateAnalytics();
  Frameworks::PrivacyPolicy::ConsentWindow* window = consentWindow_.Get();
  if (window == nullptr) {
    engine::Log::Error("AnalyticsInit has no consent window: consent cannot be given", this);
    return;
  }
  window->Show(false);
  window->Accepted.Subscribe(this, &AnalyticsInit::OnConsent);
}

void AnalyticsInit::SetVisible(bool show) {
  if (HasConsent()) return;
  if (Frameworks::PrivacyPolicy::ConsentWindow* window = consentWindow_.Get()) window->Show(show);
}

bool AnalyticsInit::HasConsent() {
  const engine::KeyValueStore& store = engine::Services::Store();
  return store.HasKey(GdprConsentKey) && store.GetInt(GdprConsentKey, 0) == 1;
}

void AnalyticsInit::GateAnalytics() {
  engine::Services::SetAnalyticsGate(&AnalyticsInit::HasConsent);
}

void AnalyticsInit::OnConsent() {
  engine::KeyValueStore& store = engine::Services::Store();
  store.SetInt(GdprConsentKey, 1);
  store.Save();
}
