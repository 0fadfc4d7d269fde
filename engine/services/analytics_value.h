#pragma once
// AnalyticsValue: the value of one analytics event parameter, of one of four kinds: a 32-bit
// integer, a 32-bit float, a text or a flag. AnalyticsParameters keeps the parameters of an
// event in the order they were added.

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class AnalyticsValueKind { Int, Float, Text, Flag };

class AnalyticsValue {
 public:
  // Implicit, so that parameter lists read {{"level_number", 3}, {"level_type", "boss"}}.
  AnalyticsValue(std::int32_t value) : value_(value) {}
  AnalyticsValue(float value) : value_(value) {}
  AnalyticsValue(bool value) : value_(value) {}
  AnalyticsValue(std::string value) : value_(std::move(value)) {}
  AnalyticsValue(const char* value) : value_(std::string(value)) {}
  /// A double must be narrowed on purpose (the kind is a 32-bit float).
  AnalyticsValue(double value) = delete;

  AnalyticsValueKind Kind() const;
  /// The value of its kind; throws EngineError when the value is of another kind.
  std::int32_t AsInt() const;
  float AsFloat() const;
  const std::string& AsText() const;
  bool AsFlag() const;

  bool operator==(const AnalyticsValue& other) const = default;

 private:
  std::variant<std::int32_t, float, std::string, bool> value_;
};

/// For test output: texts quoted, floats with a trailing f.
std::ostream& operator<<(std::ostream& out, const AnalyticsValue& value);
const char* ToString(AnalyticsValueKind kind);

struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;
  bool operator==(const AnalyticsParameter& other) const = default;
};

std::ostream& operator<<(std::ostream& out, const AnalyticsParameter& parameter);

/// The parameters of one event, in order.
using AnalyticsParameters = std::vector<AnalyticsParameter>;

}  // namespace engine
