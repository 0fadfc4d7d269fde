/*
 * Checks a word against a strict grammar first and converts it second. The C library's own parser
 * accepts more, such as leading spaces, a '+' or hexadecimal, so the check decides what counts as
 * a number. Both overloads share one template, which writes the output as its last step.
 */
#include "engine/core/read_decimal.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whether `word` is a decimal number of from_chars's general format (or inf/nan).
bool WellFormed(std::string_view word) {
  std::size_t i = 0;
  if (i < word.size() && word[i] == '-') ++i;
  const std::string_view rest = word.substr(i);
  for (std::string_view special : {"inf", "infinity", "nan"}) {
    if (rest.size() != special.size()) continue;
    bool same = true;
    // Setting bit 0x20 folds ASCII capitals to lower case: 'I' (0x49) becomes 'i' (0x69), so "INF"
    // matches.
    for (std::size_t k = 0; k < rest.size(); ++k) same = same && (rest[k] | 0x20) == special[k];
    if (same) return true;
  }
  bool digits = false;
  while (i < word.size() && IsDigit(word[i])) ++i, digits = true;
  if (i < word.size() && word[i] == '.') {
    ++i;
    while (i < word.size() && IsDigit(word[i])) ++i, digits = true;
  }
  // "5." and ".5" both pass; "-" and "." stop here.
  if (!digits) return false;
  if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    bool exponent = false;
    while (i < word.size() && IsDigit(word[i])) ++i, exponent = true;
    if (!exponent) return false;
  }
  return i == word.size();
}

template <typename T>
bool Read(std::string_view word, T& value) {
  if (!WellFormed(word)) return false;
  // The copy supplies the terminating null that strtof needs and a string_view may lack.
  const std::string text(word);
  char* end = nullptr;
  // A successful conversion leaves errno alone, so a stale ERANGE would make a plain "0" fail
  // below.
  errno = 0;
  T read;
  if constexpr (sizeof(T) == sizeof(float))
    read = std::strtof(text.c_str(), &end);
  else
    read = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return false;
  // Out of range is a result that overflowed or fell to zero; a subnormal one is a number.
  if (errno == ERANGE && (std::isinf(read) || read == 0)) return false;
  value = read;
  return true;
}

}  // namespace

bool ReadDecimal(std::string_view word, float& value) {
  return Read(word, value);
}

bool ReadDecimal(std::string_view word, double& value) {
  return Read(word, value);
}

}  // namespace engine
