// The soak: many levels played with random skill, random taps, random shop visits and restarts,
// the save document checked after every level (tests/app/soak_run.h); and the rules it checks
// against, shown to catch each kind of fault. SIGHTLINE_SOAK_LEVELS and SIGHTLINE_SOAK_SEED set
// the length and the seed of the soak (scripts/soak plays thousands of levels).

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/app/save_rules.h"
#include "tests/app/soak_run.h"
#include "tests/engine/storage/temp_folder.h"
#include "tests/support/engine_test.h"

namespace {

using testing_support::LevelResult;
using testing_support::SaveRules;
using testing_support::SoakRun;
using SaveJson = nlohmann::json;

// Feeds SaveRules pairs of documents, one from before a level and one from after it, with the
// result the level reported. A case with an empty `fault` must give no violations; one with text
// must give a violation that contains it.
TEST(SaveRulesTest, EachWayTheDocumentCanMoveWronglyAcrossALevelIsFound) {
  SaveRules rules;
  // Abilities 1 and 2 are on sale for 100 and 200 coins. Ability 3 has no price, which is what
  // makes owning it "not on offer" in a case below.
  rules.prices = {{1, 100}, {2, 200}};
  const SaveJson start = {{"cl", 4},         {"gl", 5},   {"gameCount", 0},
                          {"c", 150},        {"subs", 0}, {"ownAbilities", {0}},
                          {"currAbility", 0}};
  // merge_patch merges objects key by key but replaces an array whole, so a change to
  // "ownAbilities" has to give the full list, not just the new ability.
  auto with = [&start](SaveJson changes) {
    SaveJson document = start;
    document.merge_patch(changes);
    return document;
  };
  // A win from `start` moves both level counters up by one (4 to 5, 5 to 6) and pays 100 coins:
  // 150 + 100 = 250.
  const SaveJson won = {{"cl", 5}, {"gl", 6}, {"c", 250}};
  struct Case {
    const char* what;
    SaveJson before, after;
    LevelResult result;
    std::string fault;  // empty: none
  };
  // The coin figures follow from 150 coins at the start. Buying ability 1 on a loss leaves 150 -
  // 100 = 50. In the case beyond the wallet the sum itself is right, 150 + 100 - 200 = 50, but the
  // purchase of 200 exceeds the 150 held before the win, so it must still be a fault. Result
  // `Either` accepts a full win, yet not a document in which one counter alone moved.
  const std::vector<Case> cases = {
      {"a win", start, with(won), LevelResult::Win, ""},
      {"a loss", start, start, LevelResult::Loss, ""},
      {"a fresh game's first win",
       SaveJson::object(),
       {{"cl", 1},
        {"gl", 2},
        {"gameCount", 0},
        {"c", 100},
        {"subs", 0},
        {"ownAbilities", {0}},
        {"currAbility", 0}},
       LevelResult::Win,
       ""},
      {"a purchase, equipped, then a loss", start,
       with({{"c", 50}, {"ownAbilities", {0, 1}}, {"currAbility", 1}}), LevelResult::Loss, ""},
      {"either result reported, a win saved", start, with(won), LevelResult::Either, ""},
      {"coins from nowhere", start, with({{"c", 200}}), LevelResult::Loss, "coins went from 150"},
      {"a win that does not pay", start, with({{"cl", 5}, {"gl", 6}}), LevelResult::Win,
       "give 250"},
      {"progress on a loss", start, with({{"cl", 5}, {"gl", 6}}), LevelResult::Loss,
       "a loss moved the level counters"},
      {"a win that does not advance", start, with({{"c", 250}}), LevelResult::Win,
       "a win moved the level counters"},
      {"one counter alone", start, with({{"cl", 5}, {"c", 250}}), LevelResult::Either,
       "neither a win nor a loss"},
      {"an ability bought twice", with({{"ownAbilities", {0, 1}}}),
       with({{"ownAbilities", {0, 1, 1}}}), LevelResult::Loss, "twice"},
      {"an ability for free", start, with({{"ownAbilities", {0, 1}}}), LevelResult::Loss,
       "purchases (100) give 50"},
      {"a purchase beyond the wallet", start,
       with({{"cl", 5}, {"gl", 6}, {"c", 50}, {"ownAbilities", {0, 2}}}), LevelResult::Win,
       "purchases of 200 coins with 150"},
      {"an ability not on offer", start, with({{"ownAbilities", {0, 3}}}), LevelResult::Loss,
       "not on offer"},
      {"an ability lost", with({{"ownAbilities", {0, 1}}}), start, LevelResult::Loss,
       "lost or reordered"},
      {"an equipped ability not owned", start, with({{"currAbility", 2}}), LevelResult::Loss,
       "not owned"},
      {"the game counter", start, with({{"gameCount", 1}}), LevelResult::Loss, "\"gameCount\""},
      {"the second counter", start, with({{"subs", 3}}), LevelResult::Loss, "\"subs\" changed"},
      {"a key of no section", start, with({{"extra", 1}}), LevelResult::Loss, "has key extra"},
      {"a value of the wrong kind", start, with({{"c", "150"}}), LevelResult::Loss, "\"c\" is"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> faults = rules.Violations(c.before, c.after, c.result);
    if (c.fault.empty()) {
      EXPECT_TRUE(faults.empty()) << c.what << ": " << testing::PrintToString(faults);
      // With no faults there is nothing to search, so the search below would leave `found` false
      // and fail a case that is right.
      continue;
    }
    bool found = false;
    // One wrong document may break several rules at once, so it is enough that one of the faults
    // holds the expected text.
    for (const std::string& f : faults) found = found || f.find(c.fault) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": " << testing::PrintToString(faults);
  }
}

// Falls back when the variable is unset, zero, negative or not a number, since atoi gives 0 for
// text that does not start with digits.
int FromEnvironment(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// Soaks at least this long check that memory stays flat.
constexpr int kFlatMemoryLevels = 1000;

class SoakTest : public testing::Test {
 protected:
  SoakRun::Counters Soak(const std::string& content, int levels) {
    SoakRun::Settings settings;
    settings.content = testing_support::SourceDir() + "/" + content;
    settings.dataDir = data / "data";
    settings.levels = FromEnvironment("SIGHTLINE_SOAK_LEVELS", levels);
    settings.seed = static_cast<std::uint64_t>(FromEnvironment("SIGHTLINE_SOAK_SEED", 1));
    SoakRun soak(settings);
    soak.Play();
    std::cout << content << ": " << soak.Summary() << "\n";
    EXPECT_TRUE(soak.Faults().empty()) << testing::PrintToString(soak.Faults());
    const SoakRun::Counters& counted = soak.Count();
    EXPECT_EQ(counted.levels, settings.levels);
    EXPECT_EQ(counted.documentsChecked, counted.levels);
    // --- Memory over long runs: once the content is loaded, a run of any length holds its
    // memory flat. Long soaks only (scripts/soak): a short one is still loading the levels it has
    // not met yet at its tenth.
    if (counted.levels >= kFlatMemoryLevels) {
      EXPECT_LE(counted.peakKiBAtEnd, counted.peakKiBAtTenth * 11 / 10)
          << "the peak resident memory grew by more than 10% from a tenth of the levels to the end";
    }
    // --- end of the memory block
    return counted;
  }
  storage_test::TempFolder data;
};

TEST_F(SoakTest, TheTestGameKeepsItsSaveByTheRulesThroughErraticPlay) {
  const SoakRun::Counters counted = Soak("tests/app/content/run", 40);
  // The run went through what the rules are about.
  EXPECT_GT(counted.wins, 0);
  // Without losses, purchases and restarts the rules about them would pass untested, so a zero
  // here fails the test even when no fault was found.
  EXPECT_GT(counted.losses, 0);
  EXPECT_GT(counted.purchases, 0);
  EXPECT_GT(counted.randomTaps, 0);
  EXPECT_GT(counted.restarts, 0);
}

TEST_F(SoakTest, TheDemoGameKeepsItsSaveByTheRulesThroughErraticPlay) {
  const SoakRun::Counters counted = Soak("content", 10);
  // Ten levels are too few to ask for each kind of event, so it is enough that some level was won
  // or lost.
  EXPECT_GT(counted.wins + counted.losses, 0);
}

}  // namespace
