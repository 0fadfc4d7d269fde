#pragma once
// LocalizationKV: one text of a localised label and the device language it is for.

#include <string>

#include "engine/services/language.h"

namespace Frameworks::PrivacyPolicy {

struct LocalizationKV {
  /// Authored: the system language this text is for.
  engine::Language Language = engine::Language::Unknown;
  /// Authored: the text.
  std::string Value;
};

}  // namespace Frameworks::PrivacyPolicy
