// The level completion report: the result's fields, dropping reports nobody hears, and the first
// result of a scene load standing: decided once, raised once.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/level_flow/level_completion_handler.h"

namespace {

using Result = LevelCompletionHandler::LevelFinishResult;

TEST(LevelCompletionHandlerTest, AReportCarriesItsValuesWithTheMultiplierAsFloat) {
  LevelCompletionHandler handler;
  std::vector<Result> heard;
  handler.OnLevelFinished.Subscribe([&](Result r) { heard.push_back(r); });
  // The multiplier goes in as the integer 100 and must come out as 100.0f: it is converted, not
  // scaled as a percentage would be.
  handler.ReportLevelFinished(true, 250, 100, 0.5f);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].Win);
  EXPECT_EQ(heard[0].BaseReward, 250);
  EXPECT_FLOAT_EQ(heard[0].Multiplier, 100.0f);
  EXPECT_FLOAT_EQ(heard[0].Progress, 0.5f);
}

TEST(LevelCompletionHandlerTest, ANewResultIsAFullyProgressedLoss) {
  // Every value checked here comes from the type's own defaults. Progress starts at 1, so a loss
  // with no progress has to set it to 0 explicitly.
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
  // Starts with the defaults 0, 0.0 and 1.0, which all differ from the given 7, 1.5 and 0.25, so
  // the checks below fail if the listener is never called.
  Result heard;
  handler.OnLevelFinished.Subscribe([&](Result r) { heard = r; });
  handler.ReportLevelFinished(given);
  EXPECT_EQ(heard.BaseReward, 7);
  EXPECT_FLOAT_EQ(heard.Multiplier, 1.5f);
  EXPECT_FLOAT_EQ(heard.Progress, 0.25f);
}

TEST(LevelCompletionHandlerTest, TheFirstReportIsRaisedInSubscriptionOrderAndLaterOnesAreDropped) {
  LevelCompletionHandler handler;
  std::vector<std::string> calls;
  handler.OnLevelFinished.Subscribe(
      [&](Result r) { calls.push_back(r.Win ? "loop win" : "loop loss"); });
  // A listener that reports again while the first result is raised reaches a finished handler.
  handler.OnLevelFinished.Subscribe([&](Result) {
    calls.push_back("step");
    // This nested win arrives while the loss is still being raised. The handler must count as
    // finished before it calls its listeners; otherwise this call would raise again, reach this
    // same listener and recurse.
    handler.ReportLevelFinished(true, 1, 1, 1.0f);
  });
  handler.ReportLevelFinished(false, 0, 0, 0.0f);
  handler.ReportLevelFinished(true, 100, 100, 1.0f);
  // One entry per listener: neither the nested win nor the later one added a "loop win" or a
  // second "step".
  EXPECT_EQ(calls, (std::vector<std::string>{"loop loss", "step"}));
  ASSERT_TRUE(handler.Decided().has_value());
  EXPECT_FALSE(handler.Decided()->Win);
  EXPECT_TRUE(handler.IsRaised());
}

TEST(LevelCompletionHandlerTest, ADecidedResultEndsTheLevelAtOnceAndIsRaisedOnceLater) {
  LevelCompletionHandler handler;
  std::vector<Result> heard;
  handler.OnLevelFinished.Subscribe([&](Result r) { heard.push_back(r); });
  handler.RaiseDecided();  // nothing decided yet
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(handler.IsFinished());

  Result loss;
  // Differs from the default of 1, so the last check shows that the stored result itself is what
  // gets raised.
  loss.Progress = 0.0f;
  // Decide stores the result without calling listeners and returns true only if it was the one
  // accepted. From here until RaiseDecided the handler is finished but not raised.
  ASSERT_TRUE(handler.Decide(loss));
  EXPECT_TRUE(handler.IsFinished());
  EXPECT_FALSE(handler.IsRaised());
  // Between the decision and its raise, another result neither decides nor is raised.
  Result win;
  win.Win = true;
  EXPECT_FALSE(handler.Decide(win));
  handler.ReportLevelFinished(win);
  // The rejected report must not trigger the pending loss either.
  EXPECT_TRUE(heard.empty());

  handler.RaiseDecided();
  // The second call finds the result already raised, so the listener still hears it once.
  handler.RaiseDecided();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].Win);
  EXPECT_FLOAT_EQ(heard[0].Progress, 0.0f);
}

TEST(LevelCompletionHandlerTest, AReportNobodyHearsIsDroppedAndDecidesNothing) {
  LevelCompletionHandler handler;
  EXPECT_NO_THROW(handler.ReportLevelFinished(true, 100, 100, 1.0f));
  EXPECT_FALSE(handler.IsFinished());
  // A listener that joins later hears nothing of the earlier report, but the level's real end.
  std::vector<bool> heard;
  handler.OnLevelFinished.Subscribe([&](Result r) { heard.push_back(r.Win); });
  EXPECT_TRUE(heard.empty());
  // Had the unheard win been kept as the decision, this loss would be dropped and the list would
  // stay empty.
  handler.ReportLevelFinished(false, 0, 0, 0.0f);
  EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST(LevelCompletionHandlerTest, AFailingListenerEndsTheRaise) {
  LevelCompletionHandler handler;
  int after = 0;
  handler.OnLevelFinished.Subscribe([](Result) { throw std::runtime_error("listener failed"); });
  handler.OnLevelFinished.Subscribe([&](Result) { ++after; });
  // The exception travels out through the report to its caller, and the listener subscribed second
  // is not reached, so its count stays 0.
  EXPECT_THROW(handler.ReportLevelFinished(true, 100, 100, 1.0f), std::runtime_error);
  EXPECT_EQ(after, 0);
}

}  // namespace
