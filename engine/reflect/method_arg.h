#pragma once
// MethodArg: the one optional argument of a method called by name (authored callbacks,
// animation events, messages).

#include <string>
#include <variant>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

using MethodArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

/// Describes the argument kind for error texts ("none", "bool", "int", ...).
const char* ArgKindName(const MethodArg& arg);

}  // namespace engine
