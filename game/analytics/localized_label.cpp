/*
 * Chooses one text from a list by language at wake-up and writes it to the text component on the
 * same object.
 */
#include "game/analytics/localized_label.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/services/device_services.h"
#include "engine/services/services.h"

namespace Frameworks::PrivacyPolicy {

void LocalizedLabel::Awake() {
  txt_ = GetComponent<engine::Text>();
  // The debug switch is static, so it affects every label that wakes while it is on; labels
  // already awake keep their text.
  const engine::Language language = debug ? debugLang : engine::Services::Device().SystemLanguage();
  for (const LocalizationKV& entry : values) {
    if (entry.Language != language) continue;
    if (engine::Text* label = txt_.Get()) {
      label->SetText(entry.Value);
    } else {
      engine::Log::Error("LocalizedLabel on " + GetSceneObject().GetName() + " has no text label",
                         this);
    }
    return;
  }
}

}  // namespace Frameworks::PrivacyPolicy
