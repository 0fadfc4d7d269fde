#pragma once
// What a designer needs to know of a type's authored fields without reading code: for each
// field (own first, then those of the base chain) the type that declares it, the JSON it
// accepts, its range and its default, taken from a default-constructed instance where the type
// has a factory (components and records).

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/type_registry.h"

namespace engine {

struct FieldDescription {
  const FieldInfo* field = nullptr;
  /// The type whose registration declares the field (the type itself or a base).
  const TypeInfo* declaringType = nullptr;
  /// The value a content file gets when it leaves the field out; nothing when the type cannot be
  /// made (abstract types, classes) or the value has no authored form.
  std::optional<nlohmann::json> defaultValue;
  /// The JSON the field accepts ("a number", "an array of Engine.CameraTarget objects").
  std::string accepts;
  /// The range's bounds ("greater than 0", "0 to 1"), or "" when the field has none.
  std::string range;
};

/// The fields of `type`, own first, then each base's in chain order.
std::vector<FieldDescription> DescribeFields(const TypeInfo& type);

/// The method `method` as a reference writes it: "Name()" or "Name(an integer)".
std::string DescribeMethod(const MethodInfo& method);

}  // namespace engine
