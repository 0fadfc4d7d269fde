#pragma once
// AnimationCondition: one test of a parameter that a transition needs.
//   If / IfNot          bool and trigger parameters (a set trigger counts as true)
//   Greater / Less      float and int parameters, against `threshold`
//   Equals / NotEqual   int parameters, against `threshold` rounded to the nearest integer

#include <string>

namespace engine {

enum class AnimationConditionMode {
  If = 1,
  IfNot = 2,
  Greater = 3,
  Less = 4,
  Equals = 6,
  NotEqual = 7
};

struct AnimationCondition {
  /// Name of the parameter (exact letter case).
  std::string parameter;
  AnimationConditionMode mode = AnimationConditionMode::If;
  float threshold = 0;

  /// Index of `parameter` in the controller's list; set when the controller is linked.
  int parameterIndex = -1;
};

}  // namespace engine
