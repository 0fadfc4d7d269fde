/*
 * Checks a service that writes analytics events to a file as JSON, one object per line, by
 * reporting events and reading the file back. The fixture is built anew for each test, so no test
 * sees events reported by another. The text is checked both raw, for key order, repeated keys and
 * number format, and parsed, for values and their kinds. The test of a path that cannot be opened
 * looks at the captured log instead of a file.
 */
#include "engine/services/file_analytics_service.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/core/log.h"
#include "tests/engine/storage/temp_folder.h"

namespace {

using engine::AnalyticsParameters;
using engine::FileAnalyticsService;

// A missing file gives an empty list, so a service that wrote nothing fails a size check instead
// of making a test index past the end.
std::vector<std::string> Lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class FileAnalyticsServiceTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder_ / FileAnalyticsService::kFileName; }

  storage_test::TempFolder folder_;
  engine::CapturingLogSink log_;
};

TEST_F(FileAnalyticsServiceTest, EachEventIsOneLineWithParametersInOrderAndKind) {
  // Names out of alphabetical order, and every kind, so that neither order nor kind can be lost.
  const AnalyticsParameters finish = {{"level_number", 12},    {"level_count", 40},
                                      {"level_loop", 1},       {"level_type", "boss"},
                                      {"level_random", false}, {"level_name", "Docks \"B\""},
                                      {"result", "win"},       {"time", 35},
                                      {"progress", 50.0f},     {"zero_float", 0.0f},
                                      {"negative", -3},        {"tenth", 0.1f}};
  {
    // The block destroys the service before the file is read, so this test holds even if output
    // were buffered. AppendsToWhatEarlierRunsWrote is the one that demands immediate writing.
    FileAnalyticsService service(File());
    service.ReportEvent("level_start", {{"level_number", 12}, {"level_random", false}});
    service.ReportEvent("level_finish", finish);
    service.ReportEvent("rate_us", {});
    service.SendBufferedEvents();
  }

  std::vector<std::string> lines = Lines(File());
  ASSERT_EQ(lines.size(), 3u);
  // ordered_json keeps the keys in the order of the text; plain nlohmann::json would sort them by
  // name and hide a wrong order.
  auto line = nlohmann::ordered_json::parse(lines[1]);
  EXPECT_EQ(line["event"], "level_finish");
  const auto& params = line["parameters"];
  ASSERT_EQ(params.size(), finish.size());
  std::size_t i = 0;
  for (const auto& [name, value] : params.items()) {
    SCOPED_TRACE(name);
    ASSERT_LT(i, finish.size());
    EXPECT_EQ(name, finish[i].name);
    switch (finish[i].value.Kind()) {
      case engine::AnalyticsValueKind::Int:
        // True for both 12 and -3 but false for 12.0, so an int written as a float is caught.
        ASSERT_TRUE(value.is_number_integer());
        EXPECT_EQ(value.get<int>(), finish[i].value.AsInt());
        break;
      case engine::AnalyticsValueKind::Float:
        ASSERT_TRUE(value.is_number_float());
        // The text 0.1 is parsed as a double and narrowed, which gives exactly 0.1f again: the
        // short form loses nothing.
        EXPECT_EQ(value.get<float>(), finish[i].value.AsFloat());
        break;
      case engine::AnalyticsValueKind::Text:
        ASSERT_TRUE(value.is_string());
        EXPECT_EQ(value.get<std::string>(), finish[i].value.AsText());
        break;
      case engine::AnalyticsValueKind::Flag:
        ASSERT_TRUE(value.is_boolean());
        EXPECT_EQ(value.get<bool>(), finish[i].value.AsFlag());
        break;
    }
    ++i;
  }
  // Floats are written as short as they read: 50 stays a float, 0.1f is not 0.10000000149...
  EXPECT_NE(lines[1].find("\"progress\":50.0"), std::string::npos) << lines[1];
  // The closing brace is part of the match. Since "tenth" is the last parameter, a further digit
  // after 0.1 would break it.
  EXPECT_NE(lines[1].find("\"tenth\":0.1}"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[0],
            R"({"event":"level_start","parameters":{"level_number":12,"level_random":false}})");
  // An event without parameters still carries an empty object, not null or a missing key.
  EXPECT_EQ(lines[2], R"({"event":"rate_us","parameters":{}})");
}

TEST_F(FileAnalyticsServiceTest, AppendsToWhatEarlierRunsWrote) {
  // The temporary service is destroyed at the end of this statement, so the next one opens a file
  // left behind by a finished run.
  FileAnalyticsService(File()).ReportEvent("first", {{"n", 1}});
  {
    FileAnalyticsService service(File());
    service.ReportEvent("second", {{"n", 2}});
    // Written at once: visible before any send and before the service closes.
    EXPECT_EQ(Lines(File()).size(), 2u);
  }
  std::vector<std::string> lines = Lines(File());
  // Still two lines after the second service has closed: closing must not write its event again.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "first");
  EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "second");
}

TEST_F(FileAnalyticsServiceTest, OddValuesStillGiveOneValidLine) {
  FileAnalyticsService service(File());
  // A raw newline would split the event over two lines, the byte FF is not valid in UTF-8, and
  // JSON has no infinity. They come back as an escaped newline, the replacement character U+FFFD
  // and null.
  service.ReportEvent("odd\nname", {{"text", "line\nbreak and \xFF byte"},
                                    {"inf", std::numeric_limits<float>::infinity()},
                                    {"dup", 1},
                                    {"other", 2},
                                    {"dup", 3}});
  std::vector<std::string> lines = Lines(File());
  ASSERT_EQ(lines.size(), 1u);
  auto line = nlohmann::ordered_json::parse(lines[0]);
  EXPECT_EQ(line["event"], "odd\nname");
  EXPECT_EQ(line["parameters"]["text"], "line\nbreak and \xEF\xBF\xBD byte");
  EXPECT_TRUE(line["parameters"]["inf"].is_null());
  // A repeated name keeps its first place and its last value.
  EXPECT_EQ(line["parameters"].begin().key(), "text");
  EXPECT_EQ(line["parameters"]["dup"], 3);
  // Searched in the raw text because parsing would merge a repeated key and hide it.
  EXPECT_EQ(lines[0].find("\"dup\""), lines[0].rfind("\"dup\""));
  EXPECT_LT(lines[0].find("\"dup\""), lines[0].find("\"other\""));
}

TEST_F(FileAnalyticsServiceTest, AFileThatCannotBeOpenedIsReportedNotThrown) {
  // A regular file cannot be a parent folder, so opening a path below it fails whatever the
  // permissions are.
  storage_test::WriteText(folder_ / "plain", "x");
  FileAnalyticsService service(folder_ / "plain" / "analytics.jsonl");
  EXPECT_NO_THROW(service.ReportEvent("level_start", {{"level_number", 1}}));
  EXPECT_NO_THROW(service.SendBufferedEvents());
  std::vector<std::string> errors = log_.Texts(engine::LogLevel::Error);
  // One error for the service's whole life so far: neither the event nor the send adds another.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("plain/analytics.jsonl"), std::string::npos) << errors[0];
}

}  // namespace
