/*
 * Connects up to four buttons to three reactions at wake-up: opening the policy address,
 * accepting, and hiding the window's own object.
 */
#include "game/analytics/consent_window.h"

#include "engine/core/scene_object.h"
#include "engine/services/device_services.h"
#include "engine/services/services.h"
#include "game/analytics/privacy_policy_address.h"

namespace Frameworks::PrivacyPolicy {

ConsentWindow::ConsentWindow() : policyUrl(PrivacyPolicyAddress()) {}

void ConsentWindow::Awake() {
  // Both buttons share one reaction, and an unset reference is skipped, so a window authored with
  // only one of them still gets that one wired.
  for (engine::Button* button : {terms.Get(), privacy.Get()})
    if (button != nullptr) button->AddListener(*this, [this] { OpenPolicy(); });
  if (engine::Button* button = accept.Get()) button->AddListener(*this, [this] { OnAccept(); });
  if (engine::Button* button = later.Get()) button->AddListener(*this, [this] { Show(false); });
}

void ConsentWindow::Show(bool show) {
  GetSceneObject().SetActive(show);
}

void ConsentWindow::OpenPolicy() {
  engine::Services::Device().OpenAddress(policyUrl);
}

void ConsentWindow::OnAccept() {
  Accepted.Raise();
  Show(false);
}

}  // namespace Frameworks::PrivacyPolicy
