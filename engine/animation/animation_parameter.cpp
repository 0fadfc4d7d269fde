/*
 * Maps parameter kinds to lower-case words; a value outside the enumeration, such as 2, falls
 * through to "unknown".
 */
#include "engine/animation/animation_parameter.h"

namespace engine {

const char* ToString(AnimationParameterType type) {
  switch (type) {
    case AnimationParameterType::Float:
      return "float";
    case AnimationParameterType::Int:
      return "int";
    case AnimationParameterType::Bool:
      return "bool";
    case AnimationParameterType::Trigger:
      return "trigger";
  }
  return "unknown";
}

}  // namespace engine
