/*
 * Checks the level counters of a save: how the running index wraps around the catalogue, what
 * missing keys fall back to, and which changes reach the store. The first tests drive a
 * ProgressHolder alone, built from a fallback index and a level count, whose counters stay at 0
 * until a document is applied or a setter is called. The saving tests compose it with the other
 * sections over an in-memory store, then compare the save count and the JSON kept under "p".
 */
#include "game/level_flow/progress_holder.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/storage/memory_key_value_store.h"
#include "tests/game/player_data/save_sections.h"

namespace {

using Velmora::Leveling::ProgressHolder;
using Velmora::Player::JsonToken;

struct WrapCase {
  int currentLevel;
  int levelsCount;
  int expected;
};

class ProgressWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(ProgressWrapTest, TheLevelToPlayIsTheRunningIndexWrappedAroundTheCatalogue) {
  const WrapCase& c = GetParam();
  ProgressHolder progress(0, c.levelsCount);
  // No document is applied here, so the index comes from this setter and the fallback of 0 plays
  // no part.
  progress.SetCurrentLevel(c.currentLevel);
  EXPECT_EQ(progress.GetCurrentLevel(), c.expected);
}

// 9 over 7 levels leaves 2, while 7 and 14 both leave 0. For -9 one whole round of -7 is taken
// off, which leaves -2.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressWrapTest,
                         ::testing::Values(WrapCase{9, 7, 2}, WrapCase{0, 7, 0}, WrapCase{6, 7, 6},
                                           WrapCase{7, 7, 0}, WrapCase{14, 7, 0},
                                           // An empty catalogue leaves the index unwrapped.
                                           WrapCase{9, 0, 9},
                                           // Truncating: the sign of the running index stays.
                                           WrapCase{-3, 7, -3}, WrapCase{-9, 7, -2}));

TEST(ProgressHolderTest, CountersAreZeroUntilTheDocumentIsApplied) {
  ProgressHolder progress(5, 7);
  EXPECT_EQ(progress.CurrentGlobalLevelIndex(), 0);
  EXPECT_EQ(progress.CurrentLevel(), 0);
  EXPECT_EQ(progress.GameGlobalIdx(), 0);
  EXPECT_EQ(progress.LevelsCount(), 7);
}

TEST(ProgressHolderTest, AbsentKeysTakeTheirFallbacksAndTheRunningIndexStartsAtZeroLvlInd) {
  ProgressHolder progress(5, 7);
  // Even an empty object counts as a document: the running index becomes the constructor's 5, the
  // level number 1 and the game counter 0.
  progress.ApplyData(JsonToken::object());
  EXPECT_EQ(progress.CurrentGlobalLevelIndex(), 1);
  EXPECT_EQ(progress.CurrentLevel(), 5);
  EXPECT_EQ(progress.GameGlobalIdx(), 0);

  progress.ApplyData(JsonToken::parse(R"({"cl": 12, "gl": 13, "gameCount": 4})"));
  EXPECT_EQ(progress.CurrentLevel(), 12);
  EXPECT_EQ(progress.CurrentGlobalLevelIndex(), 13);
  EXPECT_EQ(progress.GameGlobalIdx(), 4);
  // This 5 is 12 wrapped around 7 levels, not the fallback.
  EXPECT_EQ(progress.GetCurrentLevel(), 5);
}

TEST(ProgressHolderTest, WritesItsKeysInOrder) {
  ProgressHolder progress(0, 7);
  // The keys arrive in the reverse of the expected order, and that order is not alphabetical
  // either, so it has to come from the writing itself.
  progress.ApplyData(JsonToken::parse(R"({"gameCount": 4, "gl": 13, "cl": 12})"));
  JsonToken written = JsonToken::object();
  progress.SerializeInto(written);
  EXPECT_EQ(written.dump(), R"({"cl":12,"gl":13,"gameCount":4})");
}

class ProgressSavingTest : public ::testing::Test {
 protected:
  std::shared_ptr<engine::MemoryKeyValueStore> store_ =
      std::make_shared<engine::MemoryKeyValueStore>();
  // Must stay below the store, because members are initialised in the order of their declaration
  // and this one is given the store.
  save_test::StoreScope scope_{store_};
  engine::CapturingLogSink log_;

  // Parses the stored text afresh at each call, so the checks see what was saved and not the live
  // counters.
  JsonToken Stored() const { return JsonToken::parse(store_->GetString("p")); }
};

TEST_F(ProgressSavingTest, AWonLevelAdvancesBothLevelCountersAndSavesAtOnce) {
  save_test::Sections s = save_test::Compose(7);
  // The loop variable is also the expected number of saves, one per win. The level number starts
  // at 1 and the running index at 0, so the first stays one ahead.
  for (int won = 1; won <= 8; ++won) {
    s.progress->IncrementLevelProgress();
    EXPECT_EQ(store_->SaveCount(), won);
    EXPECT_EQ(Stored()["cl"], won);
    EXPECT_EQ(Stored()["gl"], won + 1);
  }
  // The catalogue index cycles 0..6 and starts again; the level number keeps growing.
  EXPECT_EQ(s.progress->GetCurrentLevel(), 1);
  // Eight wins take the level number from 1 to 9, while the running index of 8 wraps to 1.
  EXPECT_EQ(s.progress->CurrentGlobalLevelIndex(), 9);
  EXPECT_EQ(Stored()["gameCount"], 0);
}

TEST_F(ProgressSavingTest, NextGameAdvancesTheGameCounterAndSaves) {
  save_test::Sections s = save_test::Compose(7);
  s.progress->NextGame();
  EXPECT_EQ(s.progress->GameGlobalIdx(), 1);
  EXPECT_EQ(Stored()["gameCount"], 1);
  EXPECT_EQ(store_->SaveCount(), 1);
}

TEST_F(ProgressSavingTest, SettingTheCountersDirectlyDoesNotSave) {
  save_test::Sections s = save_test::Compose(7);
  s.progress->SetCurrentLevel(4);
  s.progress->SetCurrentGlobalLevelIndex(5);
  s.progress->SetGameGlobalIdx(6);
  EXPECT_EQ(store_->SaveCount(), 0);
  // ...but the next saving change carries them.
  s.wallet->AddCurrency(1);
  // The wallet shares the document with the progress, so its save writes both. Only the beginning
  // is compared, which leaves the other sections' keys open.
  EXPECT_TRUE(store_->GetString("p").starts_with(R"({"cl":4,"gl":5,"gameCount":6,)"))
      << store_->GetString("p");
}

}  // namespace
