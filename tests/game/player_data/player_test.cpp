/*
 * Checks the player object that ties the sections to one JSON document stored under "p". Adding
 * holders reads the document and applies it to them, and from then on a change in any section
 * serializes all of them and flushes the store. Loading by itself never flushes, so the cases
 * count saves before and after the first change. When stored data cannot be read, the affected
 * values take their defaults, one error is logged, and the old value is kept under "p.corrupt" or
 * a numbered key beside it. Each Compose call loads anew, which is how the cases imitate scene
 * changes.
 */
#include "game/player_data/player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/memory_key_value_store.h"
#include "tests/game/player_data/save_sections.h"

namespace {

using Weapon::Ammo::WeaponAbility;

class PlayerTest : public ::testing::Test {
 protected:
  std::shared_ptr<engine::MemoryKeyValueStore> store_ =
      std::make_shared<engine::MemoryKeyValueStore>();
  save_test::StoreScope scope_{store_};
  engine::CapturingLogSink log_;

  // Returns the raw text, so a comparison also covers key order and spacing, which parsing would
  // hide.
  std::string Stored() const { return store_->GetString("p"); }
  std::vector<std::string> Errors() const { return log_.Texts(engine::LogLevel::Error); }
};

TEST_F(PlayerTest, FreshInstallLoadsTheDefaultsAndWritesNothing) {
  save_test::Sections s = save_test::Compose();

  // The global level index starts at 1, while the other numbers start at 0.
  EXPECT_EQ(s.progress->CurrentGlobalLevelIndex(), 1);
  EXPECT_EQ(s.progress->CurrentLevel(), 0);
  EXPECT_EQ(s.progress->GameGlobalIdx(), 0);
  EXPECT_EQ(s.wallet->Currency(), 0);
  EXPECT_EQ(s.wallet->Subs(), 0);
  EXPECT_EQ(s.abilities->OwnSkills(), std::vector<WeaponAbility>{WeaponAbility::Default});
  EXPECT_EQ(s.abilities->CurrentSkill(), WeaponAbility::Default);
  // Defaults are not written back, so a fresh install stays without the key until something
  // changes.
  EXPECT_FALSE(store_->HasKey("p"));
  EXPECT_EQ(store_->SaveCount(), 0);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PlayerTest, ADocumentWithOnlyCoinsLoadsThemAndTheNextSaveWritesAllSevenKeysInOrder) {
  store_->SetString("p", R"({"c":250})");
  save_test::Sections s = save_test::Compose();
  EXPECT_EQ(s.wallet->Currency(), 250);
  EXPECT_EQ(s.progress->CurrentGlobalLevelIndex(), 1);
  // The document read is logged, indented.
  EXPECT_EQ(log_.Texts(engine::LogLevel::Info), std::vector<std::string>{"{\n  \"c\": 250\n}"});

  s.wallet->AddCurrency(100);

  // 250 + 100 gives 350, and the keys missing from the old document now appear with their
  // defaults. The order follows the sections: progress, wallet, abilities.
  EXPECT_EQ(Stored(),
            R"({"cl":0,"gl":1,"gameCount":0,"c":350,"subs":0,"ownAbilities":[0],"currAbility":0})");
  EXPECT_EQ(store_->SaveCount(), 1);
  const std::vector<std::string> infos = log_.Texts(engine::LogLevel::Info);
  ASSERT_FALSE(infos.empty());
  // The load has logged the document too, so the save is the last entry. The log is indented by
  // two while the stored text stays compact.
  EXPECT_EQ(infos.back(),
            "Saving Player: \n" + Velmora::Player::JsonToken::parse(Stored()).dump(2));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PlayerTest, ReadingIgnoresKeyOrderWhitespaceAndKeysOfNoSection) {
  // The keys stand in the reverse of the order in which a save writes them, and "somethingElse"
  // must not count as damage.
  store_->SetString("p", R"({
      "currAbility": 2, "ownAbilities": [0, 2], "subs": 4, "c": 30,
      "gameCount": 3, "gl": 9, "cl": 8, "somethingElse": true })");
  save_test::Sections s = save_test::Compose();

  EXPECT_EQ(s.progress->CurrentLevel(), 8);
  EXPECT_EQ(s.progress->CurrentGlobalLevelIndex(), 9);
  EXPECT_EQ(s.progress->GameGlobalIdx(), 3);
  EXPECT_EQ(s.wallet->Currency(), 30);
  EXPECT_EQ(s.wallet->Subs(), 4);
  EXPECT_EQ(s.abilities->CurrentSkill(), WeaponAbility::Freeze);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(PlayerTest, JsonNullReadsAsAbsent) {
  store_->SetString(
      "p",
      R"({"cl":null,"gl":null,"gameCount":null,"c":null,"subs":null,"ownAbilities":null,"currAbility":null})");
  save_test::Sections s = save_test::Compose();

  EXPECT_EQ(s.progress->CurrentGlobalLevelIndex(), 1);
  EXPECT_EQ(s.progress->CurrentLevel(), 0);
  EXPECT_EQ(s.wallet->Currency(), 0);
  EXPECT_EQ(s.abilities->OwnSkills(), std::vector<WeaponAbility>{WeaponAbility::Default});
  // Null is not damage: each key takes its default, with no error and no copy set aside.
  EXPECT_TRUE(Errors().empty());
  EXPECT_FALSE(store_->HasKey("p.corrupt"));
}

TEST_F(PlayerTest, EveryChangeOfAnySectionSavesTheWholeDocumentAndFlushes) {
  save_test::Sections s = save_test::Compose();

  // This one call raises both "cl", from 0 to 1, and "gl", from 1 to 2, and still saves once.
  s.progress->IncrementLevelProgress();
  EXPECT_EQ(store_->SaveCount(), 1);
  s.abilities->AddSkill(WeaponAbility::Burn);
  EXPECT_EQ(store_->SaveCount(), 2);
  s.wallet->AddSubs(2);
  EXPECT_EQ(store_->SaveCount(), 3);
  EXPECT_EQ(Stored(),
            R"({"cl":1,"gl":2,"gameCount":0,"c":0,"subs":2,"ownAbilities":[0,1],"currAbility":0})");
}

TEST_F(PlayerTest, AddingHoldersAgainAppliesTheStoredDocumentToAllHoldersSoFar) {
  // The player is built by hand because the store has to change between two AddHolders calls,
  // which Compose leaves no room for.
  auto player = std::make_shared<Velmora::Player::Player>();
  auto wallet = std::make_shared<Velmora::CurrencyHolder::CurrencyHolder>();
  store_->SetString("p", R"({"c":5})");
  player->AddHolders({wallet});
  EXPECT_EQ(wallet->Currency(), 5);

  store_->SetString("p", R"({"c":7,"currAbility":3})");
  auto abilities = std::make_shared<AbilitiesHolder>();
  // The call reads the store again and applies it to the wallet as well, replacing its 5 with the
  // stored 7. Holders added earlier therefore do not keep their values in memory when another one
  // joins.
  player->AddHolders({abilities});

  EXPECT_EQ(wallet->Currency(), 7);
  EXPECT_EQ(abilities->CurrentSkill(), WeaponAbility::Stone);
  EXPECT_EQ(player->Holders().size(), 2u);
}

// Adds no behavior. It exists to have a run-time type that differs from its base, which a lookup
// by exact type must tell apart.
class SpecialProgress : public Velmora::Leveling::ProgressHolder {
 public:
  SpecialProgress() : ProgressHolder(0, 1) {}
};

TEST_F(PlayerTest, GetHolderMatchesTheExactRunTimeTypeOnly) {
  auto player = std::make_shared<Velmora::Player::Player>();
  auto special = std::make_shared<SpecialProgress>();
  auto plain = std::make_shared<Velmora::Leveling::ProgressHolder>(0, 1);
  // `special` goes first on purpose: a lookup that accepted derived types would return it when
  // asked for a ProgressHolder.
  player->AddHolders({special, plain});

  EXPECT_EQ(player->GetHolder<Velmora::Leveling::ProgressHolder>(), plain);
  EXPECT_EQ(player->GetHolder<SpecialProgress>(), special);
  EXPECT_EQ(player->GetHolder<AbilitiesHolder>(), nullptr);
}

TEST_F(PlayerTest, HoldersThatOutliveTheirPlayerNoLongerSave) {
  save_test::Sections s = save_test::Compose();
  // The holders live on in `s`. A later change must still work in memory without reaching for the
  // destroyed player, so nothing is stored.
  s.player.reset();

  s.wallet->AddCurrency(10);

  EXPECT_EQ(store_->SaveCount(), 0);
  EXPECT_FALSE(store_->HasKey("p"));
}

// ---- Stored values that cannot be read ---------------------------------------------------------

struct DamagedCase {
  const char* name;
  // A store value rather than a string, since one row puts an integer where the JSON text belongs.
  engine::StoreValue stored;
  // What still loads: coins, level number, owned abilities.
  int coins;
  int levelNumber;
  // The full expected list in order, with Default in front because it is owned before the stored
  // entries are merged in.
  std::vector<WeaponAbility> owned;
  // Searched for as a substring, so a row needs just the words that tell its problem from the
  // others.
  const char* problem;  // part of the error text
};

// PlayerTest already derives from the test base class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in that base a second time.
class DamagedDocumentTest : public PlayerTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedDocumentTest, IsKeptAsideLoggedAndReplacedByDefaultsForWhatCannotBeRead) {
  const DamagedCase& c = GetParam();
  // Sets the raw value whatever its type, which SetString could not do for the integer row.
  store_->ReplaceValues({{"p", c.stored}});

  save_test::Sections s = save_test::Compose();

  EXPECT_EQ(s.wallet->Currency(), c.coins);
  EXPECT_EQ(s.progress->CurrentGlobalLevelIndex(), c.levelNumber);
  EXPECT_EQ(s.abilities->OwnSkills(), c.owned);
  // A load reports once, so a second entry would mean that the same damage was reported twice.
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_TRUE(Errors()[0].starts_with("Player data under \"p\" cannot be read: ")) << Errors()[0];
  EXPECT_NE(Errors()[0].find(c.problem), std::string::npos) << Errors()[0];
  EXPECT_NE(Errors()[0].find("kept under \"p.corrupt\""), std::string::npos) << Errors()[0];
  // Nothing is written until a change; then the old value is saved beside the new document.
  EXPECT_EQ(store_->SaveCount(), 0);
  // This change gives the first flush, and it carries both the copy and the new document. The copy
  // must equal the stored value exactly, type included.
  s.wallet->AddCurrency(1);
  ASSERT_TRUE(store_->Values().contains("p.corrupt"));
  EXPECT_EQ(store_->Values().at("p.corrupt"), c.stored);
  // Counting goes on from what could be read: a row that still loads 3 coins stores 4, and one
  // that loads none stores 1.
  EXPECT_EQ(Velmora::Player::JsonToken::parse(Stored())["c"], c.coins + 1);
}

// The rows form two groups. When the document as a whole is unusable, everything falls back, so
// coins are 0 even where the text says 250. When just one value is bad, the rest still loads:
// CoinsAsText keeps level 5, and OneBadAbility drops "x" but keeps 1 and 2. In the row with 1e400,
// column 15 is where that number starts, counting from 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedDocumentTest,
    ::testing::Values(
        DamagedCase{"NotJson",
                    std::string(R"({"c": 250, "gl": )"),
                    0,
                    1,
                    {WeaponAbility::Default},
                    "invalid JSON at line 1"},
        DamagedCase{"Empty", std::string(""), 0, 1, {WeaponAbility::Default}, "invalid JSON"},
        // Text the library parses but raises another kind of error for.
        DamagedCase{"NumberBeyondADouble",
                    std::string(R"({"c":250,"gl":1e400})"),
                    0,
                    1,
                    {WeaponAbility::Default},
                    "invalid JSON at line 1, column 15: the number 1e400 is beyond the range"},
        // Valid JSON too deep to walk (log, copy, quote) without running out of stack.
        DamagedCase{"NestedTooDeep",
                    std::string(R"({"c":250,"x":)") + std::string(100000, '[') +
                        std::string(100000, ']') + "}",
                    0,
                    1,
                    {WeaponAbility::Default},
                    "nested deeper than 256 levels"},
        DamagedCase{"Array",
                    std::string("[250, 3]"),
                    0,
                    1,
                    {WeaponAbility::Default},
                    "it is an array, not a JSON object"},
        DamagedCase{"Text",
                    std::string(R"("c")"),
                    0,
                    1,
                    {WeaponAbility::Default},
                    "it is a text, not a JSON object"},
        DamagedCase{"Null",
                    std::string("null"),
                    0,
                    1,
                    {WeaponAbility::Default},
                    "it is null, not a JSON object"},
        DamagedCase{"StoreInteger",
                    42,
                    0,
                    1,
                    {WeaponAbility::Default},
                    "it holds the integer 42 instead of a JSON text"},
        DamagedCase{"CoinsAsText",
                    std::string(R"({"c":"lots","gl":5})"),
                    0,
                    5,
                    {WeaponAbility::Default},
                    R"("c" holds "lots", which is not an integer)"},
        DamagedCase{"CoinsTooLarge",
                    std::string(R"({"c":9999999999,"gl":5})"),
                    0,
                    5,
                    {WeaponAbility::Default},
                    R"("c" holds 9999999999, which is not an integer)"},
        DamagedCase{"LevelAsObject",
                    std::string(R"({"c":3,"gl":{"n":1}})"),
                    3,
                    1,
                    {WeaponAbility::Default},
                    R"("gl" holds {"n":1}, which is not an integer)"},
        DamagedCase{"AbilitiesNotAnArray",
                    std::string(R"({"c":3,"ownAbilities":2})"),
                    3,
                    1,
                    {WeaponAbility::Default},
                    R"("ownAbilities" holds 2, which is not an array)"},
        DamagedCase{"OneBadAbility",
                    std::string(R"({"c":3,"ownAbilities":[1,"x",2]})"),
                    3,
                    1,
                    {WeaponAbility::Default, WeaponAbility::Burn, WeaponAbility::Freeze},
                    R"("ownAbilities" holds "x", which is not an integer)"}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) {
      // The names become part of the test names, so they may hold only letters, digits and
      // underscores, and no two may be equal.
      return std::string(param.param.name);
    });

TEST_F(PlayerTest, ControlCharactersOfTheDocumentAreEscapedInTheLog) {
  // JSON texts may hold DEL and the C1 characters raw; the log line must not.
  store_->SetString("p", "{\"gl\x7F\": 3, \"ownAbilities\": [\"\xC2\x9B\"]}");
  // The result is dropped because composing is enough to load the document and log it.
  save_test::Compose();

  const std::vector<std::string> infos = log_.Texts(engine::LogLevel::Info);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0], "{\n  \"gl\\u007f\": 3,\n  \"ownAbilities\": [\n    \"\\u009b\"\n  ]\n}");
  ASSERT_EQ(Errors().size(), 1u);
  // The error quotes the bad value, so the same escaping has to apply there.
  EXPECT_NE(Errors()[0].find(R"("ownAbilities" holds "\u009b", which is not an integer)"),
            std::string::npos)
      << Errors()[0];
}

TEST_F(PlayerTest, RepeatedLoadsOfTheSameDamagedTextKeepOneCopy) {
  store_->SetString("p", "{broken");
  // Nothing changes between the loads, so "p" stays damaged and each of the three reports an
  // error. The text already kept matches, so no second copy is made.
  for (int scene = 0; scene < 3; ++scene) save_test::Compose();

  EXPECT_EQ(store_->GetString("p.corrupt"), "{broken");
  EXPECT_FALSE(store_->HasKey("p.corrupt.2"));
  EXPECT_EQ(Errors().size(), 3u);
}

TEST_F(PlayerTest, ALaterDifferentDamageIsKeptBesideTheFirstOne) {
  store_->SetString("p", "{first");
  // The sections are temporaries that last until the end of the statement, long enough for the
  // change to save. That save replaces "{first" under "p" with a good document.
  save_test::Compose().wallet->AddCurrency(5);
  store_->SetString("p", "{second");
  save_test::Compose().wallet->AddCurrency(5);

  EXPECT_EQ(store_->GetString("p.corrupt"), "{first");
  // "p.corrupt" already holds a different text, so the new one takes the next numbered key and the
  // first copy is not overwritten.
  EXPECT_EQ(store_->GetString("p.corrupt.2"), "{second");
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_NE(Errors()[1].find("kept under \"p.corrupt.2\""), std::string::npos) << Errors()[1];
}

TEST_F(PlayerTest, WholeNumbersAndFlagsConvertWithoutComplaint) {
  store_->SetString("p", R"({"c":12.0,"gl":false,"ownAbilities":[1.0]})");
  save_test::Sections s = save_test::Compose();

  EXPECT_EQ(s.wallet->Currency(), 12);
  // False reads as 0 and replaces the default of 1, which shows that the value was converted and
  // did not fall back.
  EXPECT_EQ(s.progress->CurrentGlobalLevelIndex(), 0);
  EXPECT_TRUE(s.abilities->HasSkill(WeaponAbility::Burn));
  EXPECT_TRUE(Errors().empty());
  EXPECT_FALSE(store_->HasKey("p.corrupt"));
}

TEST_F(PlayerTest, ANumberWithAFractionReadsAsItsIntegerPartAndTheTextIsKeptAside) {
  store_->SetString("p", R"({"c":12.9})");
  save_test::Sections s = save_test::Compose();

  EXPECT_EQ(s.wallet->Currency(), 12);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(
      Errors()[0].find(R"("c" holds 12.9, which is not an integer (its integer part is used))"),
      std::string::npos)
      << Errors()[0];
  // The 12 is used, but the next save would write it without the .9, so the original text is kept
  // as for unreadable data.
  EXPECT_EQ(store_->GetString("p.corrupt"), R"({"c":12.9})");
}

}  // namespace
