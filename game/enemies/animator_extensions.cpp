#include "game/enemies/animator_extensions.h"

#include <locale>

#include "engine/animation/animation_controller.h"

namespace Misc {

namespace {

static_assert(sizeof(wchar_t) >= 4, "wide characters must hold every code point");

// The wide character classes of the "C.UTF-8" locale map every Unicode letter the same way
// whatever the user's language; null when the system lacks that locale (then only ASCII
// letters fold).
const std::ctype<wchar_t>* UnicodeCase() {
  static const std::ctype<wchar_t>* facet = []() -> const std::ctype<wchar_t>* {
    try {
      static const std::locale locale("C.UTF-8");
      return &std::use_facet<std::ctype<wchar_t>>(locale);
    } catch (const std::exception&) {
      return nullptr;
    }
  }();
  return facet;
}

// Decodes the code point at `i` and moves past it; a byte that starts no valid sequence is
// taken as it is (offset into a range no code point uses, so it only equals the same byte).
char32_t Next(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++i;
    return 0x110000 + lead;
  }
  if (i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0x110000 + lead;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char c = byte(i + static_cast<size_t>(k));
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0x110000 + lead;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

char32_t Fold(char32_t cp) {
  if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - ('a' - 'A') : cp;
  if (cp >= 0x110000) return cp;
  if (const std::ctype<wchar_t>* facet = UnicodeCase())
    return static_cast<char32_t>(facet->toupper(static_cast<wchar_t>(cp)));
  return cp;
}

}  // namespace

bool AnimatorExtensions::EqualsIgnoreCase(const std::string& a, const std::string& b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (Fold(Next(a, i)) != Fold(Next(b, j))) return false;
  }
  return i == a.size() && j == b.size();
}

bool AnimatorExtensions::HasParameter(const engine::AnimationController& self,
                                      const std::string& parameterName,
                                      std::optional<engine::AnimationParameterType> type) {
  for (const engine::AnimationParameter& p : self.GetParameters()) {
    if (type.has_value() && p.type != *type) continue;
    if (EqualsIgnoreCase(p.name, parameterName)) return true;
  }
  return false;
}

}  // namespace Misc
