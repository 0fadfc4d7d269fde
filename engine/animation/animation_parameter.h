#pragma once
// AnimationParameter: one typed parameter of an authored animation controller, with its default.
// Names are matched exactly (letter case counts) by the controller.

#include <string>

namespace engine {

/// The kind of a controller parameter. A trigger is a bool that a transition consumes.
enum class AnimationParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

/// Text of a kind for messages: "float", "int", "bool", "trigger".
const char* ToString(AnimationParameterType type);

struct AnimationParameter {
  std::string name;
  AnimationParameterType type = AnimationParameterType::Float;
  /// Start value of a float parameter.
  float defaultFloat = 0;
  /// Start value of an int parameter.
  int defaultInt = 0;
  /// Start value of a bool parameter (triggers always start unset).
  bool defaultBool = false;
};

}  // namespace engine
