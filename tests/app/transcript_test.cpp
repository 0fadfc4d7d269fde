// Transcript lines: what people read and what tools parse, for the same entries.

#include "app/observer/transcript.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using app::Transcript;
using app::TranscriptEntry;
using Json = nlohmann::ordered_json;

// Pins the exact text line for each event. The time is right-aligned in eight characters with two
// decimals, so 42.5 becomes "   42.50" and 1234.5 becomes " 1234.50". Events that share a name can
// read differently by their fields: a shot without a target goes "into nothing", and a coin gain
// carries an explicit plus sign.
TEST(TranscriptTest, TextLinesSayWhatHappenedAtItsGameTime) {
  struct Case {
    TranscriptEntry entry;
    std::string line;
  };
  // The time 1.005 is expected as 1.00 because the nearest double lies just below 1.005 and so
  // rounds down.
  const std::vector<Case> cases = {
      {{0, "run", {{"seed", 7}, {"skill", 0.5}, {"consent", "no"}, {"autoplay", true}}},
       "    0.00 s  run with seed 7, skill 0.5, consent no, autoplay"},
      {{1.005,
        "level_start",
        {{"level_number", 3}, {"level_loop", 1}, {"level_type", "boss"}, {"level_name", "Quay"}}},
       "    1.00 s  level 3 \"Quay\" starts (boss, loop 1)"},
      {{42.5,
        "level_finish",
        {{"level_number", 3},
         {"level_name", "Quay"},
         {"result", "lose"},
         {"time", 12},
         {"progress", 0.0}}},
       "   42.50 s  level 3 \"Quay\" lost in 12 s, progress 0.0%"},
      {{2, "shot", {{"target", "Pier 1/Squad/Left/Head"}}},
       "    2.00 s  shot at Pier 1/Squad/Left/Head"},
      {{2, "shot", Json::object()}, "    2.00 s  shot into nothing"},
      {{3, "coins", {{"coins", 0}, {"change", -100}}}, "    3.00 s  coins 0 (-100)"},
      {{3, "coins", {{"coins", 100}, {"change", 100}}}, "    3.00 s  coins 100 (+100)"},
      {{3, "purchase", {{"ability", "Burn"}, {"price", 100}, {"coins", 0}}},
       "    3.00 s  bought Burn for 100 coins"},
      {{1234.5, "stop", {{"reason", "3 level end(s)"}}}, " 1234.50 s  stopped: 3 level end(s)"},
      // Content names cannot break a line; unknown events show their figures as they are.
      {{5, "death", {{"enemy", "Yard 1/Evil\nGrunt"}}}, "    5.00 s  Yard 1/Evil\\nGrunt dies"},
      {{5, "reload", {{"level", 2}, {"why", "lost"}}}, "    5.00 s  reload level=2 why=lost"},
  };
  for (const Case& c : cases) EXPECT_EQ(Transcript::TextLine(c.entry), c.line);
}

TEST(TranscriptTest, JsonLinesKeepTheFiguresInOrderAfterTheTimeAndTheEvent) {
  const TranscriptEntry finish{12.3456789,
                               "level_finish",
                               {{"level_number", 1},
                                {"result", "win"},
                                {"time", 13},
                                {"progress", 100.0},
                                {"level_name", "Ya\x1b[2Jrd"}}};
  // The time is rounded to three decimals, 12.3456789 to 12.346, and the line has no newline of
  // its own.
  EXPECT_EQ(Transcript::JsonLine(finish),
            "{\"at\":12.346,\"event\":\"level_finish\",\"level_number\":1,\"result\":\"win\","
            "\"time\":13,\"progress\":100.0,\"level_name\":\"Ya\\u001b[2Jrd\"}");

  // Both writers share one stream, so the expected string also shows that Write ends each line
  // with a newline. The sum 0.1 + 0.2 is slightly more than 0.3 in binary, and neither format may
  // let that tail through.
  std::ostringstream out;
  Transcript jsonLines(out, Transcript::Format::Json);
  jsonLines.Write({0.1 + 0.2, "consent", Json::object()});
  Transcript textLines(out, Transcript::Format::Text);
  textLines.Write({0.1 + 0.2, "consent", Json::object()});
  EXPECT_EQ(out.str(), "{\"at\":0.3,\"event\":\"consent\"}\n    0.30 s  consent given\n");
}

}  // namespace
