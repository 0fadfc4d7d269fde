// The level completion report: the result's fields, dropping reports nobody hears, no guard.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "game/level_flow/level_completion_handler.h"

namespace {

using Result = LevelCompletionHandler::LevelFinishResult;

TEST(LevelCompletionHandlerTest, AReportCarriesItsValuesWithTheMultiplierAsFloat) {
  LevelCompletionHandler handler;
  std::vector<Result> heard;
  handler.OnLevelFinished.Subscribe([&](Result r) { heard.push_back(r); });
  // The literal 100 is heard as 100.0f: the multiplier changes its type but is not scaled from a
  // percentage to 1.0.
  handler.ReportLevelFinished(true, 250, 100, 0.5f);
  // Stops the test here if nothing was heard, since the lines below index the first element.
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].Win);
  EXPECT_EQ(heard[0].BaseReward, 250);
  EXPECT_FLOAT_EQ(heard[0].Multiplier, 100.0f);
  EXPECT_FLOAT_EQ(heard[0].Progress, 0.5f);
}

// A caller that fills in only some fields relies on these defaults; Progress is the one that does
// not start at zero.
TEST(LevelCompletionHandlerTest, ANewResultIsAFullyProgressedLoss) {
  const Result r;
  EXPECT_FALSE(r.Win);
  EXPECT_EQ(r.BaseReward, 0);
  EXPECT_FLOAT_EQ(r.Multiplier, 0.0f);
  EXPECT_FLOAT_EQ(r.Progress, 1.0f);
}

TEST(LevelCompletionHandlerTest, AGivenResultIsPassedOnAsItIs) {
  LevelCompletionHandler handler;
  Result given;
  given.Win = false;
  given.BaseReward = 7;
  given.Multiplier = 1.5f;
  given.Progress = 0.25f;
  // Starts with reward 0, multiplier 0 and progress 1, so the values 7, 1.5 and 0.25 can be found
  // in it only if the listener ran.
  Result heard;
  handler.OnLevelFinished.Subscribe([&](Result r) { heard = r; });
  handler.ReportLevelFinished(given);
  EXPECT_EQ(heard.BaseReward, 7);
  EXPECT_FLOAT_EQ(heard.Multiplier, 1.5f);
  EXPECT_FLOAT_EQ(heard.Progress, 0.25f);
}

TEST(LevelCompletionHandlerTest, TwoReportsRaiseTwiceInSubscriptionOrder) {
  LevelCompletionHandler handler;
  std::vector<std::string> calls;
  handler.OnLevelFinished.Subscribe(
      [&](Result r) { calls.push_back(r.Win ? "loop win" : "loop loss"); });
  handler.OnLevelFinished.Subscribe([&](Result) { calls.push_back("step"); });
  // One report reaches both listeners before the next begins, so the calls alternate between loop
  // and step instead of being grouped by listener.
  handler.ReportLevelFinished(true, 100, 100, 1.0f);
  handler.ReportLevelFinished(false, 0, 0, 0.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"loop win", "step", "loop loss", "step"}));
}

TEST(LevelCompletionHandlerTest, AReportNobodyHearsIsDropped) {
  LevelCompletionHandler handler;
  EXPECT_NO_THROW(handler.ReportLevelFinished(true, 100, 100, 1.0f));
  // A listener that joins later hears nothing of the earlier report.
  int heard = 0;
  handler.OnLevelFinished.Subscribe([&](Result) { ++heard; });
  EXPECT_EQ(heard, 0);
}

TEST(LevelCompletionHandlerTest, AFailingListenerEndsTheRaise) {
  LevelCompletionHandler handler;
  int after = 0;
  // The exception leaves through ReportLevelFinished to its caller, and the listener subscribed
  // after this one is skipped, so its counter stays at 0.
  handler.OnLevelFinished.Subscribe([](Result) { throw std::runtime_error("listener failed"); });
  handler.OnLevelFinished.Subscribe([&](Result) { ++after; });
  EXPECT_THROW(handler.ReportLevelFinished(true, 100, 100, 1.0f), std::runtime_error);
  EXPECT_EQ(after, 0);
}

}  // namespace
