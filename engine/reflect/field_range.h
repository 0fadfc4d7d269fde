#pragma once
// FieldRange: the numbers an authored field accepts beyond those its C++ type can hold (a
// positive speed, a percent from 0 to 1, a count of at least 1). Declared at registration:
//
//   reg.Component<PlayerMoveStep>("CustomScenarioSteps.PlayerMoveStep")
//       .Field("moveSpeed", &PlayerMoveStep::moveSpeed).Positive();
//
// The loader checks every number of the field's JSON value (each element of a list or vector)
// and reports one outside the range at its path; the type reference and the content schema show
// it.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct FieldRange {
  std::optional<double> min;
  std::optional<double> max;
  /// The bound itself is outside the range (greater than 0, not at least 0).
  bool minExclusive = false;
  bool maxExclusive = false;

  /// Greater than 0: speeds, durations that divide, sizes.
  static FieldRange Positive() { return {0.0, std::nullopt, true, false}; }
  /// At least 0: delays, durations, counts that may be zero.
  static FieldRange NonNegative() { return {0.0, std::nullopt, false, false}; }
  /// A fraction from 0 to 1, both included.
  static FieldRange Percent() { return {0.0, 1.0, false, false}; }
  static FieldRange AtLeast(double low) { return {low, std::nullopt, false, false}; }
  static FieldRange Between(double low, double high) { return {low, high, false, false}; }
  /// Any number: said outright for a field that truly takes every number (a position, an
  /// offset), so that a numeric field registered without a range shows as an omission.
  static FieldRange Any() { return {}; }
  bool IsAny() const { return !min && !max; }

  bool Contains(double value) const;
  /// What the range accepts, as error texts say it: "a number greater than 0", "an integer of at
  /// least 1", "a number from 0 to 1".
  std::string Describe(bool integer) const;
  /// The bounds alone, as the reference says them: "greater than 0", "at least 1", "0 to 1".
  std::string DescribeBounds() const;
  /// Adds the range's keywords ("minimum", "exclusiveMinimum", ...) to a JSON Schema of a number.
  void AddToSchema(nlohmann::json& schema) const;
};

/// A bound as the reference writes it: 0, 1, 0.5, 1e-06.
std::string FormatBound(double value);

}  // namespace engine
