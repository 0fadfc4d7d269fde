/*
 * Checks how the player's language is found: from a locale name, and from the environment
 * variables that hold one. Tables of cases drive both, and a locale that names no known language
 * must give Unknown rather than a guess. Further tests pin the numbers and names of the languages,
 * since stored content depends on them, and check that the type registry offers the same values.
 */
#include "engine/services/language.h"

#include <gtest/gtest.h>

#include "engine/reflect/type_registry.h"
#include "tests/engine/storage/temp_folder.h"
#include "tests/support/engine_test.h"

namespace {

using engine::Language;
using engine::LanguageFromLocale;

TEST(LanguageTest, LocaleNamesMapToLanguages) {
  struct Case {
    const char* locale;
    Language expected;
  };
  // Codeset and modifier do not matter, nor does letter case, as FR_fr shows. The region counts
  // for Chinese: CN and SG give Simplified, TW and HK Traditional, and a script in the name
  // outweighs it, so zh-Hant-SG is Traditional. Several codes may share a language, as he and iw
  // do. "english" must fail, which rules out matching on the first two letters.
  const std::vector<Case> cases = {
      {"de_DE.UTF-8", Language::German},
      {"en_US.UTF-8", Language::English},
      {"en_GB", Language::English},
      {"en", Language::English},
      {"FR_fr.ISO-8859-1", Language::French},
      {"ru_RU.UTF-8", Language::Russian},
      {"pt_BR.UTF-8", Language::Portuguese},
      {"es_MX", Language::Spanish},
      {"uk_UA.UTF-8", Language::Ukrainian},
      {"ca_ES@valencia", Language::Catalan},
      {"sr_RS@latin", Language::SerboCroatian},
      {"hr_HR.UTF-8", Language::SerboCroatian},
      {"nb_NO.UTF-8", Language::Norwegian},
      {"nn_NO", Language::Norwegian},
      {"he_IL.UTF-8", Language::Hebrew},
      {"iw_IL", Language::Hebrew},
      {"zh_CN.UTF-8", Language::ChineseSimplified},
      {"zh_SG", Language::ChineseSimplified},
      {"zh_TW.UTF-8", Language::ChineseTraditional},
      {"zh_HK.Big5-HKSCS", Language::ChineseTraditional},
      {"zh-Hant-SG", Language::ChineseTraditional},
      {"zh", Language::Chinese},
      {"ja_JP.eucJP", Language::Japanese},
      {"C", Language::Unknown},
      {"C.UTF-8", Language::Unknown},
      {"POSIX", Language::Unknown},
      {"", Language::Unknown},
      {"xx_YY", Language::Unknown},
      {"english", Language::Unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LanguageFromLocale(c.locale), c.expected)
        << c.locale << " gave " << engine::LanguageName(LanguageFromLocale(c.locale));
}

TEST(LanguageTest, TheEnvironmentIsReadInTheCLibrarysOrder) {
  struct Case {
    // nullopt stands for a variable that is not set, an empty string for one that is set to
    // nothing.
    std::optional<std::string> all, messages, lang;
    Language expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, "fr_FR.UTF-8", Language::French},
      {std::nullopt, "it_IT.UTF-8", "fr_FR.UTF-8", Language::Italian},
      {"de_DE.UTF-8", "it_IT.UTF-8", "fr_FR.UTF-8", Language::German},
      // Set but empty counts as unset.
      {"", "", "pl_PL", Language::Polish},
      // The first one set wins even when it names no language.
      {"C", std::nullopt, "fr_FR.UTF-8", Language::Unknown},
      {std::nullopt, std::nullopt, std::nullopt, Language::Unknown},
  };
  for (const Case& c : cases) {
    // All three variables are given a state in every row, the unset ones too; otherwise the locale
    // of the machine running the test could decide the result.
    storage_test::ScopedEnv all("LC_ALL", c.all);
    storage_test::ScopedEnv messages("LC_MESSAGES", c.messages);
    storage_test::ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(engine::LanguageFromEnvironment(), c.expected)
        << c.all.value_or("-") << " " << c.messages.value_or("-") << " " << c.lang.value_or("-");
  }
}

TEST(LanguageTest, NamesAndNumbersAreFixed) {
  // Content names languages by these numbers; they must not move.
  EXPECT_EQ(static_cast<int>(Language::English), 10);
  EXPECT_EQ(static_cast<int>(Language::Russian), 30);
  EXPECT_EQ(engine::LanguageName(Language::Russian), "Russian");
  EXPECT_EQ(engine::LanguageName(Language::Unknown), "Unknown");
  auto all = engine::LanguageNamesAndValues();
  // Pins the count, so that a language added or dropped is noticed here.
  ASSERT_EQ(all.size(), 43u);
  for (const auto& [name, value] : all) {
    SCOPED_TRACE(name);
    EXPECT_EQ(engine::LanguageName(static_cast<Language>(value)), name);
    // With the line above this is a round trip, so two languages sharing one name would fail: the
    // name can lead back to only one of them.
    EXPECT_EQ(engine::LanguageFromName(name), static_cast<Language>(value));
  }
  // An unknown name gives no value at all, which keeps it apart from the valid name "Unknown".
  EXPECT_FALSE(engine::LanguageFromName("Klingon").has_value());
}

class LanguageRegistrationTest : public testing_support::EngineTest {};

TEST_F(LanguageRegistrationTest, ContentCanNameALanguage) {
  const engine::EnumInfo* info =
      engine::TypeRegistry::Global().FindEnum(std::type_index(typeid(Language)));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->ValueOf("Russian"), 30);
  // Compared with plain numbers rather than the enum's constants, because renumbering the enum
  // would change both sides and go unseen.
  EXPECT_EQ(info->ValueOf("German"), 15);
}

}  // namespace
