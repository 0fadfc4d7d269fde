#include "engine/core/shortest_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// A decimal as its significant digits (no trailing zeros) and the power of ten of the first.
struct Decimal {
  std::string digits;
  int pointExponent = 0;  // value = d1.d2d3... x 10^pointExponent
};

template <typename T>
bool ReadsBack(const char* text, T value) {
  if constexpr (sizeof(T) == sizeof(float))
    return std::strtof(text, nullptr) == value;
  else
    return std::strtod(text, nullptr) == value;
}

// `text` holds "d.ddde[+-]x" from printf's %e; splits it into digits and exponent.
Decimal Split(const char* text) {
  Decimal d;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  d.pointExponent = std::atoi(p + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The decimal `step` (+1 or -1) units of the last of `precision` significant digits away from
// `d`, as %e text.
std::string Neighbour(const Decimal& d, size_t precision, int step) {
  std::string digits = d.digits;
  digits.resize(precision, '0');
  int exponent = d.pointExponent;
  int i = static_cast<int>(precision) - 1;
  for (; i >= 0; --i) {
    char& c = digits[static_cast<size_t>(i)];
    if (step > 0 && c < '9') {
      ++c;
      break;
    }
    if (step < 0 && c > '0') {
      --c;
      break;
    }
    c = step > 0 ? '0' : '9';
  }
  if (i < 0) {  // 9.99 + 0.01 = 10.0
    digits = "1" + std::string(precision - 1, '0');
    ++exponent;
  } else if (digits[0] == '0') {  // 1.00 - 0.01 = 0.99, as 9.90 with the last digit a 9
    digits = std::string(precision, '9');
    --exponent;
  }
  std::string text(1, digits[0]);
  if (precision > 1) text += "." + digits.substr(1);
  return text + "e" + std::to_string(exponent);
}

// The shortest digits that read back as `value` (finite, positive); of two candidates of that
// length, the one nearer to the value.
template <typename T>
Decimal Shortest(T value) {
  constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
  char text[64];
  for (int precision = 1; precision <= kMaxDigits; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
    const Decimal rounded = Split(text);
    // The nearest decimal of this length reads back: no other of that length is nearer.
    if (ReadsBack(text, value)) return rounded;
    // Next to a power of two the gap below is half the gap above, so the nearest decimal can
    // miss on the narrow side while its neighbour on the other side reads back (only that one
    // can: the neighbour beyond the nearest is farther out still).
    for (int step : {-1, 1}) {
      const std::string neighbour = Neighbour(rounded, static_cast<size_t>(precision), step);
      if (ReadsBack(neighbour.c_str(), value)) return Split(neighbour.c_str());
    }
  }
  std::snprintf(text, sizeof text, "%.*e", kMaxDigits - 1, static_cast<double>(value));
  return Split(text);
}

// A whole number is written with all its digits exact (2^71 as 2361183241434822606848), as
// to_chars writes it; only the digits after a point are the shortest ones.
template <typename T>
std::string Plain(const Decimal& d, T value) {
  const int n = static_cast<int>(d.digits.size());
  const int e = d.pointExponent;
  if (e < 0) return "0." + std::string(static_cast<size_t>(-e - 1), '0') + d.digits;
  if (e + 1 >= n) {
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
  }
  return d.digits.substr(0, static_cast<size_t>(e + 1)) + "." +
         d.digits.substr(static_cast<size_t>(e + 1));
}

std::string Scientific(const Decimal& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  const int e = d.pointExponent;
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
  return text + exponent;
}

template <typename T>
std::string Text(T value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const Decimal d = Shortest(std::fabs(value));
  std::string plain = Plain(d, std::fabs(value)), scientific = Scientific(d);
  return sign + (scientific.size() < plain.size() ? scientific : plain);
}

}  // namespace

std::string ShortestText(float value) {
  return Text(value);
}

std::string ShortestText(double value) {
  return Text(value);
}

double WidenShortest(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  return std::strtod(ShortestText(value).c_str(), nullptr);
}

}  // namespace engine
