/*
 * Reads analytics values back by kind and prints them. The kind is not stored apart: it is the
 * index of the variant's active member, and the typed readers hand it to one checked lookup that
 * returns the value or throws. The stream operator switches on the kind first, so the reader it
 * calls matches.
 */
#include "engine/services/analytics_value.h"

#include <iomanip>

#include "engine/core/errors.h"

namespace engine {
namespace {

// AsInt on the text "boss" throws "analytics value is a text, not an integer". The reference
// returned points into the variant.
template <class T>
const T& Get(const std::variant<std::int32_t, float, std::string, bool>& value,
             AnalyticsValueKind wanted, AnalyticsValueKind actual) {
  const T* found = std::get_if<T>(&value);
  if (found == nullptr)
    throw EngineError(std::string("analytics value is ") + ToString(actual) + ", not " +
                      ToString(wanted));
  return *found;
}

}  // namespace

const char* ToString(AnalyticsValueKind kind) {
  switch (kind) {
    case AnalyticsValueKind::Int:
      return "an integer";
    case AnalyticsValueKind::Float:
      return "a float";
    case AnalyticsValueKind::Text:
      return "a text";
    case AnalyticsValueKind::Flag:
      return "a flag";
  }
  return "?";
}

AnalyticsValueKind AnalyticsValue::Kind() const {
  // Relies on the enum and the variant listing their kinds in the same order: integer 0, float 1,
  // text 2, flag 3. Reordering only one of them would mislabel values.
  return static_cast<AnalyticsValueKind>(value_.index());
}

std::int32_t AnalyticsValue::AsInt() const {
  return Get<std::int32_t>(value_, AnalyticsValueKind::Int, Kind());
}
float AnalyticsValue::AsFloat() const {
  return Get<float>(value_, AnalyticsValueKind::Float, Kind());
}
const std::string& AnalyticsValue::AsText() const {
  return Get<std::string>(value_, AnalyticsValueKind::Text, Kind());
}
bool AnalyticsValue::AsFlag() const {
  return Get<bool>(value_, AnalyticsValueKind::Flag, Kind());
}

std::ostream& operator<<(std::ostream& out, const AnalyticsValue& value) {
  switch (value.Kind()) {
    case AnalyticsValueKind::Int:
      return out << value.AsInt();
    case AnalyticsValueKind::Float:
      // The suffix tells 3.0f, printed as 3f, from the integer 3.
      return out << value.AsFloat() << 'f';
    case AnalyticsValueKind::Text:
      return out << std::quoted(value.AsText());
    case AnalyticsValueKind::Flag:
      return out << (value.AsFlag() ? "true" : "false");
  }
  return out;
}

std::ostream& operator<<(std::ostream& out, const AnalyticsParameter& parameter) {
  return out << parameter.name << '=' << parameter.value;
}

}  // namespace engine
