#pragma once
// Language: the languages the device can report as its system language, with fixed numbers
// (content may name a language by number). LanguageFromLocale maps a POSIX locale name such as
// "de_DE.UTF-8" to one.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class Language {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

/// The language's name as written in code ("Russian", "ChineseSimplified").
std::string_view LanguageName(Language language);
/// The language of that name, if there is one.
std::optional<Language> LanguageFromName(std::string_view name);
/// Every language with its number, in order (for the type registry).
std::vector<std::pair<std::string, int>> LanguageNamesAndValues();

/// The language of a POSIX locale name, "language[_TERRITORY][.codeset][@modifier]" (case of the
/// language code ignored; "pt_BR.UTF-8", "zh_TW", "sr_RS@latin"). Chinese is split by territory
/// or script: Taiwan, Hong Kong, Macao and "Hant" are traditional, other territories simplified,
/// no territory plain Chinese. Norwegian covers "no", "nb" and "nn"; SerboCroatian covers "sr",
/// "hr", "bs" and "sh". "C", "POSIX", an empty name and unknown codes give Unknown.
Language LanguageFromLocale(std::string_view locale);

/// The language of the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty (the
/// order in which the C library picks the message language); Unknown when none is.
Language LanguageFromEnvironment();

}  // namespace engine
