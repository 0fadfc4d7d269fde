#pragma once
// LocalizedLabel: picks the text of the label on its own object by the device's language at
// wake-up: the first entry of `values` for that language, or the authored text when none is.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/services/language.h"
#include "engine/ui/text.h"
#include "game/analytics/localization_kv.h"

namespace Frameworks::PrivacyPolicy {

class LocalizedLabel : public engine::Behaviour {
 public:
  /// Authored: texts by language; the first match wins.
  std::vector<LocalizationKV> values;

  /// Process-wide: use `debugLang` instead of the device's language. Off; nothing in the game
  /// switches it on.
  static inline bool debug = false;
  static inline engine::Language debugLang = engine::Language::Russian;

  /// Finds the label and sets its text (see above). A label-less object with a matching entry
  /// is logged as an error.
  void Awake() override;

  /// The label on the same object, found at wake-up.
  engine::Text* txt() const { return txt_.Get(); }

 private:
  engine::Ref<engine::Text> txt_;
};

}  // namespace Frameworks::PrivacyPolicy
