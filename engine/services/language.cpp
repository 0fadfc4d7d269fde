/*
 * Translates between Language values, their names and locale names such as "pt_BR.UTF-8". One
 * table, indexed by the enum's value, serves the three name functions; a second one maps language
 * codes and is searched by LanguageFromLocale, which leaves the code zh to ChineseFor.
 * LanguageFromEnvironment only chooses which variable to read and passes its text to
 * LanguageFromLocale. An unmatched locale ends as Unknown, an unmatched name as an empty optional.
 */
#include "engine/services/language.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

// The position is the meaning: entry i names the Language whose value is i, so English is 10 and
// Unknown is 42. The list must keep the enum's order, and a new language has to go in at the same
// place in both. With fewer than 43 names the array would still compile and end in empty ones.
constexpr std::array<std::string_view, 43> kNames = {"Afrikaans",
                                                     "Arabic",
                                                     "Basque",
                                                     "Belarusian",
                                                     "Bulgarian",
                                                     "Catalan",
                                                     "Chinese",
                                                     "Czech",
                                                     "Danish",
                                                     "Dutch",
                                                     "English",
                                                     "Estonian",
                                                     "Faroese",
                                                     "Finnish",
                                                     "French",
                                                     "German",
                                                     "Greek",
                                                     "Hebrew",
                                                     "Hungarian",
                                                     "Icelandic",
                                                     "Indonesian",
                                                     "Italian",
                                                     "Japanese",
                                                     "Korean",
                                                     "Latvian",
                                                     "Lithuanian",
                                                     "Norwegian",
                                                     "Polish",
                                                     "Portuguese",
                                                     "Romanian",
                                                     "Russian",
                                                     "SerboCroatian",
                                                     "Slovak",
                                                     "Slovenian",
                                                     "Spanish",
                                                     "Swedish",
                                                     "Thai",
                                                     "Turkish",
                                                     "Ukrainian",
                                                     "Vietnamese",
                                                     "ChineseSimplified",
                                                     "ChineseTraditional",
                                                     "Unknown"};

// One row of the code table. The codes are in lower case because the lookup lowers its input
// first, and several may lead to one language, as no, nb and nn do to Norwegian. There is no row
// for zh, whose answer depends on the parts after it.
struct CodeLanguage {
  std::string_view code;
  Language language;
};

// ISO 639 codes as locale names use them, with the retired codes some systems still set.
constexpr CodeLanguage kCodes[] = {
    {"af", Language::Afrikaans},     {"ar", Language::Arabic},
    {"eu", Language::Basque},        {"be", Language::Belarusian},
    {"bg", Language::Bulgarian},     {"ca", Language::Catalan},
    {"cs", Language::Czech},         {"da", Language::Danish},
    {"nl", Language::Dutch},         {"en", Language::English},
    {"et", Language::Estonian},      {"fo", Language::Faroese},
    {"fi", Language::Finnish},       {"fr", Language::French},
    {"de", Language::German},        {"el", Language::Greek},
    {"he", Language::Hebrew},        {"iw", Language::Hebrew},
    {"hu", Language::Hungarian},     {"is", Language::Icelandic},
    {"id", Language::Indonesian},    {"in", Language::Indonesian},
    {"it", Language::Italian},       {"ja", Language::Japanese},
    {"ko", Language::Korean},        {"lv", Language::Latvian},
    {"lt", Language::Lithuanian},    {"no", Language::Norwegian},
    {"nb", Language::Norwegian},     {"nn", Language::Norwegian},
    {"pl", Language::Polish},        {"pt", Language::Portuguese},
    {"ro", Language::Romanian},      {"ru", Language::Russian},
    {"sr", Language::SerboCroatian}, {"hr", Language::SerboCroatian},
    {"bs", Language::SerboCroatian}, {"sh", Language::SerboCroatian},
    {"sk", Language::Slovak},        {"sl", Language::Slovenian},
    {"es", Language::Spanish},       {"sv", Language::Swedish},
    {"th", Language::Thai},          {"tr", Language::Turkish},
    {"uk", Language::Ukrainian},     {"vi", Language::Vietnamese},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  // tolower is undefined for negative values other than EOF, and a plain char above 127 may be
  // negative, hence the cast to unsigned char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Both pt_BR and pt-BR are split this way.
bool IsSeparator(char c) {
  return c == '_' || c == '-';
}

// Decides the kind of Chinese from what follows zh. Nothing gives plain Chinese, a part that
// stands for the traditional script gives ChineseTraditional, and other text, recognized or not,
// gives ChineseSimplified.
Language ChineseFor(std::string_view qualifiers) {
  if (qualifiers.empty()) return Language::Chinese;
  // Script and territory parts, for example "TW" or "Hant_HK".
  std::string lower = Lower(qualifiers);
  std::size_t start = 0;
  // For "hans_cn" the first part is 0 to 4, the second 5 to 7, and start then becomes 8, past the
  // length of 7, which ends the loop. Parts are compared whole, so a longer part that merely
  // begins with "tw" does not match.
  while (start <= lower.size()) {
    std::size_t end = start;
    while (end < lower.size() && !IsSeparator(lower[end])) ++end;
    std::string_view part = std::string_view(lower).substr(start, end - start);
    if (part == "hant" || part == "tw" || part == "hk" || part == "mo")
      return Language::ChineseTraditional;
    start = end + 1;
  }
  return Language::ChineseSimplified;
}

}  // namespace

std::string_view LanguageName(Language language) {
  auto index = static_cast<std::size_t>(language);
  // A value outside the table, which a cast from an integer can produce, gives "Unknown" instead
  // of a read past the end.
  return index < kNames.size() ? kNames[index] : "Unknown";
}

// The match is exact, so "english" finds nothing. "Unknown" is itself in the table and returns
// Language::Unknown; an empty optional means the name is not listed.
std::optional<Language> LanguageFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Language>(i);
  return std::nullopt;
}

std::vector<std::pair<std::string, int>> LanguageNamesAndValues() {
  std::vector<std::pair<std::string, int>> values;
  // Pairs come in the order of the values, from Afrikaans with 0 to Unknown with 42.
  for (std::size_t i = 0; i < kNames.size(); ++i)
    values.emplace_back(std::string(kNames[i]), static_cast<int>(i));
  return values;
}

// Cuts the locale down to its language code and looks that up. "zh_TW.UTF-8" becomes "zh_TW", then
// the code "zh" and the qualifier "TW", which gives ChineseTraditional. "C" and an empty text
// match no code and give Unknown.
Language LanguageFromLocale(std::string_view locale) {
  // The codeset and the modifier say nothing about the language.
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::size_t codeEnd = 0;
  while (codeEnd < locale.size() && !IsSeparator(locale[codeEnd])) ++codeEnd;
  std::string code = Lower(locale.substr(0, codeEnd));
  // Without a separator codeEnd equals the length, and substr from one past it would throw, so
  // "en" takes the empty branch.
  std::string_view qualifiers = codeEnd < locale.size() ? locale.substr(codeEnd + 1) : "";
  if (code == "zh") return ChineseFor(qualifiers);
  for (const CodeLanguage& entry : kCodes)
    if (entry.code == code) return entry.language;
  return Language::Unknown;
}

Language LanguageFromEnvironment() {
  // Listed by precedence as in POSIX: LC_ALL overrides the message category, and LANG is the
  // default.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset. The first one with text decides even if its language is
    // not known: LC_ALL=C with LANG=de_DE gives Unknown, not German.
    if (value != nullptr && value[0] != '\0') return LanguageFromLocale(value);
  }
  return Language::Unknown;
}

}  // namespace engine
