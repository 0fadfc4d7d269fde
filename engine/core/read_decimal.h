#pragma once
// ReadDecimal: a whole word as a float or double, as std::from_chars reads it in its general
// format: an optional '-', digits with an optional point and exponent, or "inf"/"nan"; no
// leading '+' or spaces, nothing after the number, nothing out of range (overflow or
// underflow). Written with strtof/strtod of the C locale, so that it reads the same everywhere:
// some C++ libraries have no floating-point from_chars.

#include <string_view>

namespace engine {

/// Reads all of `word` into `value`; false (and `value` unchanged) when it is not one number.
bool ReadDecimal(std::string_view word, float& value);
bool ReadDecimal(std::string_view word, double& value);

}  // namespace engine
