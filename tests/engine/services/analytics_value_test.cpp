/*
 * Pins down how an analytics value takes its kind from the C++ type it is built from, and how
 * strictly that kind is kept when the value is read, compared or printed. The last test passes
 * such values through the recording service as event parameters and reads them back. There,
 * sending marks events as sent but keeps them in the list, so the order of reports and sends
 * decides what counts as pending.
 */
#include "engine/services/analytics_value.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/errors.h"
#include "engine/services/recording_analytics_service.h"

namespace {

using engine::AnalyticsValue;
using engine::AnalyticsValueKind;

// In C++ a string literal converts to bool by a built-in conversion, which overload resolution
// prefers to building a std::string. Without a constructor that takes the literal directly,
// "normal" would become a true flag.
TEST(AnalyticsValueTest, EachLiteralKeepsItsKind) {
  // A string literal must not turn into a flag, nor a flag into an integer.
  EXPECT_EQ(AnalyticsValue("normal").Kind(), AnalyticsValueKind::Text);
  EXPECT_EQ(AnalyticsValue(std::string("boss")).Kind(), AnalyticsValueKind::Text);
  EXPECT_EQ(AnalyticsValue(false).Kind(), AnalyticsValueKind::Flag);
  EXPECT_EQ(AnalyticsValue(0).Kind(), AnalyticsValueKind::Int);
  EXPECT_EQ(AnalyticsValue(0.5f).Kind(), AnalyticsValueKind::Float);
  EXPECT_EQ(AnalyticsValue("normal").AsText(), "normal");
  EXPECT_EQ(AnalyticsValue(-4).AsInt(), -4);
  EXPECT_FLOAT_EQ(AnalyticsValue(0.5f).AsFloat(), 0.5f);
  EXPECT_TRUE(AnalyticsValue(true).AsFlag());
}

// Nothing is converted on reading: an integer is not widened to a float, and the text "1" is not
// parsed as a number.
TEST(AnalyticsValueTest, ReadingAnotherKindThrows) {
  EXPECT_THROW(AnalyticsValue(1).AsFloat(), engine::EngineError);
  EXPECT_THROW(AnalyticsValue(1.0f).AsInt(), engine::EngineError);
  EXPECT_THROW(AnalyticsValue("1").AsInt(), engine::EngineError);
  EXPECT_THROW(AnalyticsValue(true).AsText(), engine::EngineError);
  // Equal only with the same kind and value.
  EXPECT_NE(AnalyticsValue(1), AnalyticsValue(1.0f));
  EXPECT_NE(AnalyticsValue(1), AnalyticsValue(true));
  EXPECT_EQ(AnalyticsValue("a"), AnalyticsValue(std::string("a")));
}

TEST(AnalyticsValueTest, PrintsReadably) {
  std::ostringstream out;
  out << engine::AnalyticsParameter{"level_type", "boss"} << ' '
      << engine::AnalyticsParameter{"progress", 50.5f} << ' '
      << engine::AnalyticsParameter{"level_random", false};
  // Text is quoted, a float carries an f and a flag is spelled out, so the kind shows in a failure
  // message. 50.5 is exact in binary and prints without rounding digits.
  EXPECT_EQ(out.str(), "level_type=\"boss\" progress=50.5f level_random=false");
}

TEST(RecordingAnalyticsServiceTest, RecordsEventsAndWhatWasSent) {
  engine::RecordingAnalyticsService service;
  service.ReportEvent("level_start", {{"level_number", 3}, {"level_type", "normal"}});
  EXPECT_EQ(service.PendingCount(), 1);
  service.SendBufferedEvents();
  service.ReportEvent("rate_us", {{"show_reason", "new_version"}, {"rate_result", 4}});

  // Stops the test here if an event is lost, because the next lines index into the list.
  ASSERT_EQ(service.Events().size(), 2u);
  EXPECT_TRUE(service.Events()[0].sent);
  EXPECT_FALSE(service.Events()[1].sent);
  EXPECT_EQ(service.SendCount(), 1);
  // Only the event reported after the send is pending.
  EXPECT_EQ(service.PendingCount(), 1);
  const auto& rate = service.EventsNamed("rate_us");
  ASSERT_EQ(rate.size(), 1u);
  // Parameter names come back in the order they were reported.
  EXPECT_EQ(rate[0].ParameterNames(), (std::vector<std::string>{"show_reason", "rate_result"}));
  // Find answers null for an unknown name, so this is asserted before the pointer is followed.
  ASSERT_NE(rate[0].Find("rate_result"), nullptr);
  EXPECT_EQ(*rate[0].Find("rate_result"), AnalyticsValue(4));
  EXPECT_EQ(rate[0].Find("missing"), nullptr);

  service.Clear();
  EXPECT_TRUE(service.Events().empty());
  EXPECT_EQ(service.SendCount(), 0);
}

}  // namespace
