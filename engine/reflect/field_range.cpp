/*
 * Tests numbers against a range's optional bounds and words the range for error texts, the type
 * reference and JSON Schema, leaving out a bound that is not set.
 */
#include "engine/reflect/field_range.h"

#include <sstream>

namespace engine {

// The comparisons are negated so that NaN, which compares false with everything, is refused as
// soon as one bound is set.
bool FieldRange::Contains(double value) const {
  if (min && (minExclusive ? !(value > *min) : !(value >= *min))) return false;
  if (max && (maxExclusive ? !(value < *max) : !(value <= *max))) return false;
  return true;
}

std::string FormatBound(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string FieldRange::Describe(bool integer) const {
  std::string text = integer ? "an integer" : "a number";
  if (IsAny()) return integer ? "any integer" : "any number";
  // Only a range closed at both ends reads as "from 0 to 1"; above 0 and up to 5 gives "a number
  // greater than 0 and of at most 5".
  if (min && max && !minExclusive && !maxExclusive) return text + " from " + DescribeBounds();
  std::string bounds;
  if (min) bounds += (minExclusive ? " greater than " : " of at least ") + FormatBound(*min);
  if (max) {
    if (min) bounds += " and";
    bounds += (maxExclusive ? " less than " : " of at most ") + FormatBound(*max);
  }
  return text + bounds;
}

std::string FieldRange::DescribeBounds() const {
  if (IsAny()) return "any number";
  if (min && max && !minExclusive && !maxExclusive)
    return FormatBound(*min) + " to " + FormatBound(*max);
  std::string bounds;
  if (min) bounds += (minExclusive ? "greater than " : "at least ") + FormatBound(*min);
  if (max) {
    if (min) bounds += " and ";
    bounds += (maxExclusive ? "less than " : "at most ") + FormatBound(*max);
  }
  return bounds;
}

void FieldRange::AddToSchema(nlohmann::json& schema) const {
  if (min) schema[minExclusive ? "exclusiveMinimum" : "minimum"] = *min;
  if (max) schema[maxExclusive ? "exclusiveMaximum" : "maximum"] = *max;
}

}  // namespace engine
