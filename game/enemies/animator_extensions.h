#pragma once
// AnimatorExtensions: the parameter test that every write of an actor's animation goes through.

#include <optional>
#include <string>

#include "engine/animation/animation_parameter.h"

namespace engine {
class AnimationController;
}

namespace Misc {

class AnimatorExtensions {
 public:
  /// Whether `self` declares a parameter whose name equals `parameterName` ignoring letter case
  /// (Unicode simple case mapping, independent of the user's language) and, when `type` is
  /// given, is of that kind. Without `type` the name alone decides.
  static bool HasParameter(const engine::AnimationController& self,
                           const std::string& parameterName,
                           std::optional<engine::AnimationParameterType> type = std::nullopt);

  /// The comparison HasParameter uses.
  static bool EqualsIgnoreCase(const std::string& a, const std::string& b);
};

}  // namespace Misc
