// The analytics gate: events and flushes reach the installed service only while the gate is
// open, are dropped (not kept) while it is shut, and without a gate the installed service is
// handed out as it is. The analytics listener sees every event, whatever the gate says.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/recording_analytics_service.h"
#include "engine/services/services.h"

namespace {

class AnalyticsGateTest : public ::testing::Test {
 protected:
  AnalyticsGateTest() { engine::Services::SetAnalytics(recorder_); }
  ~AnalyticsGateTest() override { engine::Services::Reset(); }

  std::shared_ptr<engine::RecordingAnalyticsService> recorder_ =
      std::make_shared<engine::RecordingAnalyticsService>();
};

TEST_F(AnalyticsGateTest, EventsPassOnlyWhileTheGateIsOpen) {
  bool open = false;
  engine::Services::SetAnalyticsGate([&] { return open; });
  EXPECT_TRUE(engine::Services::HasAnalyticsGate());

  engine::Services::Analytics().ReportEvent("level_start", {{"level_number", 1}});
  engine::Services::Analytics().SendBufferedEvents();
  EXPECT_TRUE(recorder_->Events().empty());
  EXPECT_EQ(recorder_->SendCount(), 0);

  open = true;  // asked at every call: the next event passes, the dropped one stays dropped
  engine::Services::Analytics().ReportEvent("level_start", {{"level_number", 2}});
  engine::Services::Analytics().SendBufferedEvents();
  ASSERT_EQ(recorder_->Events().size(), 1u);
  EXPECT_EQ(recorder_->Events()[0].Find("level_number")->AsInt(), 2);
  EXPECT_EQ(recorder_->SendCount(), 1);

  // A service installed later is reached through the same gate.
  auto later = std::make_shared<engine::RecordingAnalyticsService>();
  engine::Services::SetAnalytics(later);
  open = false;
  engine::Services::Analytics().ReportEvent("rate_us", {});
  EXPECT_TRUE(later->Events().empty());
  open = true;
  engine::Services::Analytics().ReportEvent("rate_us", {});
  EXPECT_EQ(later->Events().size(), 1u);
}

TEST_F(AnalyticsGateTest, WithoutAGateTheInstalledServiceIsHandedOut) {
  EXPECT_FALSE(engine::Services::HasAnalyticsGate());
  EXPECT_EQ(&engine::Services::Analytics(), recorder_.get());
  engine::Services::SetAnalyticsGate([] { return false; });
  EXPECT_NE(&engine::Services::Analytics(), recorder_.get());
  engine::Services::SetAnalyticsGate(nullptr);
  EXPECT_EQ(&engine::Services::Analytics(), recorder_.get());

  engine::Services::SetAnalyticsGate([] { return false; });
  engine::Services::Reset();  // a reset removes the gate with everything else
  EXPECT_FALSE(engine::Services::HasAnalyticsGate());
}

TEST_F(AnalyticsGateTest, TheListenerSeesEveryEventBeforeTheGateDecides) {
  std::vector<std::pair<std::string, int>> heard;
  engine::Services::SetAnalyticsListener(
      [&](const std::string& name, const engine::AnalyticsParameters& parameters) {
        heard.emplace_back(name, parameters.at(0).value.AsInt());
      });
  engine::Services::Analytics().ReportEvent("level_start", {{"level_number", 1}});  // no gate
  engine::Services::SetAnalyticsGate([] { return false; });
  engine::Services::Analytics().ReportEvent("level_finish", {{"level_number", 1}});
  EXPECT_EQ(heard,
            (std::vector<std::pair<std::string, int>>{{"level_start", 1}, {"level_finish", 1}}));
  ASSERT_EQ(recorder_->Events().size(), 1u);  // the shut gate still drops the second
  EXPECT_EQ(recorder_->Events()[0].name, "level_start");

  engine::Services::SetAnalyticsListener({});
  engine::Services::SetAnalyticsGate(nullptr);
  engine::Services::Analytics().ReportEvent("level_start", {{"level_number", 2}});
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(&engine::Services::Analytics(), recorder_.get());
}

}  // namespace
