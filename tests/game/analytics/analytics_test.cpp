/*
 * Checks what the static `Analytics` reports hand to the analytics service, when they flush it and
 * how they behave when it throws. The fixture plugs a recording service and a fixed device into
 * the process-wide `engine::Services`; tests then move the engine clock, call a report and read
 * the recorded event back. Level start and finish share one static start time: a start stores the
 * clock, and a successful finish reports the rounded-up difference and sets it to -1. That value
 * outlives a test, so it has to be reset before the next one.
 */
#include "game/analytics/analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/services/fixed_device_services.h"
#include "engine/services/recording_analytics_service.h"
#include "engine/services/services.h"
#include "tests/support/engine_test.h"

namespace {

using engine::AnalyticsParameters;
using engine::RecordedAnalyticsEvent;

class AnalyticsTest : public testing_support::EngineTest {
 protected:
  // The members declared below are built before this body runs, so both services exist when they
  // are installed.
  AnalyticsTest() {
    Analytics::ResetStartTime();
    engine::Services::SetAnalytics(service_);
    engine::Services::SetDevice(device_);
  }
  // The services and the start time are process-wide, so they are cleared here to keep one test's
  // state out of the next.
  ~AnalyticsTest() override {
    engine::Services::SetAnalytics(nullptr);
    engine::Services::SetDevice(nullptr);
    Analytics::ResetStartTime();
  }

  void SetClock(double seconds) { Eng().GetClock().time = seconds; }
  // Needs at least one recorded event, because `back()` on an empty list is undefined.
  const RecordedAnalyticsEvent& Last() const { return service_->Events().back(); }
  // Works for `level_finish` events, which carry "time"; `level_start` has no such parameter.
  std::int32_t LastTime() const { return Last().Find("time")->AsInt(); }
  // A lost boss level with fixed values. Its level number need not match the start before it,
  // since the tests that use it look at time, progress or failures.
  void Finish(float progress = 1.0f) { Analytics::EndLevel(3, 0, 1, true, progress, false, "L"); }

  std::shared_ptr<engine::RecordingAnalyticsService> service_ =
      std::make_shared<engine::RecordingAnalyticsService>();
  std::shared_ptr<engine::FixedDeviceServices> device_ =
      std::make_shared<engine::FixedDeviceServices>();
};

TEST_F(AnalyticsTest, LevelStartSendsItsParametersInOrderAndFlushes) {
  SetClock(4.5);
  Analytics::StartLevel(11, 2, 2, true, "Harbour");

  ASSERT_EQ(service_->Events().size(), 1u);
  EXPECT_EQ(Last().name, "level_start");
  // "level_name" comes before "level_random" here, while `level_finish` has the two the other way
  // round.
  const AnalyticsParameters expected = {
      {"level_number", 11},   {"level_count", 2},        {"level_loop", 2},
      {"level_type", "boss"}, {"level_name", "Harbour"}, {"level_random", false},
  };
  EXPECT_EQ(Last().parameters, expected);
  EXPECT_TRUE(Last().sent);
  EXPECT_EQ(service_->SendCount(), 1);
  EXPECT_FLOAT_EQ(Analytics::PrevLevelStartTime(), 4.5f);
}

TEST_F(AnalyticsTest, LevelFinishSendsItsParametersInOrderAndFlushes) {
  SetClock(12.2);
  Analytics::StartLevel(1, 0, 1, false, "Dock");
  SetClock(47.0);
  Analytics::EndLevel(1, 0, 1, false, 0.5f, false, "Dock");

  EXPECT_EQ(Last().name, "level_finish");
  // The time is 47.0 - 12.2 = 34.8 seconds, rounded up to the integer 35. Progress 0.5 becomes the
  // float 50.0.
  const AnalyticsParameters expected = {
      {"level_number", 1},     {"level_count", 0},     {"level_loop", 1},  {"level_type", "normal"},
      {"level_random", false}, {"level_name", "Dock"}, {"result", "lose"}, {"time", 35},
      {"progress", 50.0f},
  };
  EXPECT_EQ(Last().parameters, expected);
  EXPECT_TRUE(Last().sent);
  // One flush came from the start and one from the finish.
  EXPECT_EQ(service_->SendCount(), 2);
  // A reported finish leaves -1 behind as the start time, which a second finish without a start
  // then counts from.
  EXPECT_FLOAT_EQ(Analytics::PrevLevelStartTime(), -1.0f);
}

TEST_F(AnalyticsTest, ABossLevelIsReportedAsBossInBothEventsAndAWinAsWin) {
  Analytics::StartLevel(5, 0, 1, true, "B");
  Analytics::EndLevel(5, 0, 1, true, 1.0f, true, "B");

  for (const RecordedAnalyticsEvent& event : service_->Events()) {
    EXPECT_EQ(*event.Find("level_type"), engine::AnalyticsValue("boss")) << event.name;
    EXPECT_EQ(*event.Find("level_random"), engine::AnalyticsValue(false)) << event.name;
  }
  EXPECT_EQ(*Last().Find("result"), engine::AnalyticsValue("win"));
}

struct ProgressCase {
  float progress01;
  float percent;
};

class AnalyticsProgressTest : public AnalyticsTest,
                              public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(AnalyticsProgressTest, ProgressIsReportedInPercentWithFractionsKept) {
  Finish(GetParam().progress01);
  const engine::AnalyticsValue& progress = *Last().Find("progress");
  // Stops before `AsFloat` if the percentage was stored as another kind, such as an integer 50.
  ASSERT_EQ(progress.Kind(), engine::AnalyticsValueKind::Float);
  EXPECT_FLOAT_EQ(progress.AsFloat(), GetParam().percent);
}

// The 0.333 case shows that the fraction survives: it must give 33.3, not 33.
INSTANTIATE_TEST_SUITE_P(Cases, AnalyticsProgressTest,
                         ::testing::Values(ProgressCase{0.5f, 50.0f}, ProgressCase{0.0f, 0.0f},
                                           ProgressCase{1.0f, 100.0f},
                                           ProgressCase{0.333f, 33.3f}));

TEST_F(AnalyticsTest, TimeIsTheCeilingOfTheSecondsSinceTheLastStart) {
  SetClock(10.0);
  Analytics::StartLevel(1, 0, 1, false, "L");
  // No time has passed, and the ceiling of 0 is 0, so the result is not raised to a minimum of 1.
  SetClock(10.0);
  Finish();
  EXPECT_EQ(LastTime(), 0);

  SetClock(20.0);
  Analytics::StartLevel(1, 0, 1, false, "L");
  // A quarter of a second is enough to report 1. The clock values here are exact in binary, so no
  // rounding error can push the ceiling up.
  SetClock(20.25);
  Finish();
  EXPECT_EQ(LastTime(), 1);
}

TEST_F(AnalyticsTest, AFinishWithoutAnyStartCountsFromZeroAndASecondFinishFromMinusOne) {
  // The reset start time is 0, so the first finish reports the ceiling of 5.3, which is 6. That
  // finish then sets the start time to -1.
  SetClock(5.3);
  Finish();
  EXPECT_EQ(LastTime(), 6);

  SetClock(20.5);
  Finish();
  EXPECT_EQ(LastTime(), 22);  // ceiling of 20.5 + 1
}

TEST_F(AnalyticsTest, TheClockIsTheEnginesScaledTime) {
  Analytics::StartLevel(1, 0, 1, false, "L");
  engine::Time::SetTimeScale(2.0f);
  // Unscaled time would report the ceiling of 2.9, which is 3, so the expected 6 tells the two
  // clocks apart.
  Seconds(2.9);  // 5.8 seconds of scaled time
  Finish();
  EXPECT_EQ(LastTime(), 6);
}

// ---- Failures ----------------------------------------------------------------------------------

class FailingService final : public engine::AnalyticsService {
 public:
  // The two flags choose the failing step: reporting the event, or the flush that follows it. They
  // can be changed while the service is installed.
  bool failReport = true;
  bool failSend = false;
  void ReportEvent(const std::string&, const AnalyticsParameters&) override {
    if (failReport) throw std::runtime_error("service down");
  }
  void SendBufferedEvents() override {
    if (!failSend) return;
    try {
      throw std::runtime_error("disk full");
    } catch (...) {
      // Has to run inside the handler, because it attaches the exception being handled, "disk
      // full", as the cause of the new one.
      std::throw_with_nested(std::logic_error("flush failed"));
    }
  }
};

TEST_F(AnalyticsTest, AFailingStartIsLoggedAndKeepsTheNewStartTime) {
  engine::Services::SetAnalytics(std::make_shared<FailingService>());
  SetClock(8.0);

  EXPECT_NO_THROW(Analytics::StartLevel(1, 0, 1, false, "L"));

  // The log text is the exception's type, a colon and its message.
  EXPECT_EQ(Errors(), std::vector<std::string>{"std::runtime_error: service down"});
  // The new start time holds although the event was lost, so a later finish still measures from
  // 8.0.
  EXPECT_FLOAT_EQ(Analytics::PrevLevelStartTime(), 8.0f);
}

TEST_F(AnalyticsTest, AFailingFinishIsLoggedAndLeavesTheStartTimeUnchanged) {
  SetClock(8.0);
  Analytics::StartLevel(1, 0, 1, false, "L");
  auto failing = std::make_shared<FailingService>();
  // Swapped in after the start, so that the start is reported normally and just the two finishes
  // fail.
  engine::Services::SetAnalytics(failing);

  EXPECT_NO_THROW(Finish());
  // `failing` shares ownership with the installed service, so these changes reach it directly. The
  // first finish failed while reporting; the second gets past that and fails in the flush.
  failing->failReport = false;
  failing->failSend = true;
  EXPECT_NO_THROW(Finish());

  // A finish sets -1 when it succeeds. After a failure in either step the value is still 8.0.
  EXPECT_FLOAT_EQ(Analytics::PrevLevelStartTime(), 8.0f);
  ASSERT_EQ(Errors().size(), 2u);
  EXPECT_EQ(Errors()[0], "std::runtime_error: service down");
  // A failure raised while handling another one is described with its cause.
  EXPECT_THAT(Errors()[1],
              ::testing::EndsWith("flush failed\n ---> std::runtime_error: disk full"));
}

// Uses plain `TEST` without the fixture, so no engine supplies a clock and the failure comes from
// reading the time.
TEST(AnalyticsWithoutEngineTest, AStartWithoutAClockIsLoggedWithTheFailuresType) {
  engine::CapturingLogSink log;
  Analytics::ResetStartTime();

  EXPECT_NO_THROW(Analytics::StartLevel(1, 0, 1, false, "L"));

  const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::StartsWith("engine::EngineError: "));
  // The clock could not be read, so the start time keeps its reset value of 0.
  EXPECT_FLOAT_EQ(Analytics::PrevLevelStartTime(), 0.0f);
}

TEST_F(AnalyticsTest, TheOtherReportsDoNotCatchFailures) {
  engine::Services::SetAnalytics(std::make_shared<FailingService>());
  // Unlike level start and finish, these reports let the service's exception reach the caller.
  EXPECT_THROW(Analytics::AdRequested(true, "menu", true), std::runtime_error);
  EXPECT_THROW(Analytics::AdStarted(true, "menu", true), std::runtime_error);
  EXPECT_THROW(Analytics::AdWatched(true, "menu", "watched"), std::runtime_error);
  EXPECT_THROW(Analytics::RateUs(5), std::runtime_error);
  EXPECT_THROW(Analytics::SkinUnlock("Fire", "shop"), std::runtime_error);
}

// ---- Other reports -----------------------------------------------------------------------------

TEST_F(AnalyticsTest, AdvertisingReportsCarryTheConnectionState) {
  // The device state changes between reports, so the connection value has to be read at the time
  // of the call. The first argument picks "interstitial" for true and "rewarded" for false.
  device_->SetInternetReachable(false);
  Analytics::AdRequested(true, "level_end", false);
  device_->SetInternetReachable(true);
  Analytics::AdStarted(false, "shop", true);
  Analytics::AdStarted(false, "shop", false);
  Analytics::AdRequested(false, "shop", true);
  // The watch report takes its result as text and passes it on, whereas the other two turn a flag
  // into a word.
  Analytics::AdWatched(false, "shop", "completed");

  const auto& events = service_->Events();
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].name, "video_ads_available");
  EXPECT_EQ(events[0].parameters, (AnalyticsParameters{{"ad_type", "interstitial"},
                                                       {"placement", "level_end"},
                                                       {"result", "not_available"},
                                                       {"connection", false}}));
  EXPECT_EQ(events[1].name, "video_ads_started");
  EXPECT_EQ(events[1].parameters, (AnalyticsParameters{{"ad_type", "rewarded"},
                                                       {"placement", "shop"},
                                                       {"result", "start"},
                                                       {"connection", true}}));
  EXPECT_EQ(*events[2].Find("result"), engine::AnalyticsValue("fail"));
  EXPECT_EQ(*events[3].Find("result"), engine::AnalyticsValue("success"));
  EXPECT_EQ(events[4].name, "video_ads_watch");
  EXPECT_EQ(events[4].parameters, (AnalyticsParameters{{"ad_type", "rewarded"},
                                                       {"placement", "shop"},
                                                       {"result", "completed"},
                                                       {"connection", true}}));
  // The availability and start reports are flushed; the watch report waits.
  EXPECT_TRUE(events[3].sent);
  EXPECT_FALSE(events[4].sent);
  EXPECT_EQ(service_->SendCount(), 4);
}

TEST_F(AnalyticsTest, RatingAndSkinReportsAreNotFlushed) {
  Analytics::RateUs(4);
  Analytics::SkinUnlock("Frost", "coins");

  const auto& events = service_->Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "rate_us");
  // The reason is fixed; the caller supplies just the rating.
  EXPECT_EQ(events[0].parameters,
            (AnalyticsParameters{{"show_reason", "new_version"}, {"rate_result", 4}}));
  EXPECT_EQ(events[1].name, "skin_unlock");
  EXPECT_EQ(events[1].parameters,
            (AnalyticsParameters{
                {"skin_type", "tentacles"}, {"skin_name", "Frost"}, {"unlock_type", "coins"}}));
  EXPECT_EQ(service_->SendCount(), 0);
  EXPECT_EQ(service_->PendingCount(), 2);
}

TEST_F(AnalyticsTest, WithInternetAnswersAtOnce) {
  std::vector<bool> answers;
  device_->SetInternetReachable(false);
  // The callback captures a local by reference and must run before the call returns. A delayed
  // answer would leave the list short.
  Analytics::WithInternet([&](bool reachable) { answers.push_back(reachable); });
  device_->SetInternetReachable(true);
  Analytics::WithInternet([&](bool reachable) { answers.push_back(reachable); });
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

}  // namespace
