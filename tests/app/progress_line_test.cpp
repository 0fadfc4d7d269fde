// The progress line on a terminal: a replay shows how far it is through its recording, also
// while no level plays (a recording of frames the game sits idle in would otherwise show
// nothing for as long as it plays).

#include "app/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using app::ProgressLine;
using app::RunObserver;

TEST(ProgressLineTest, AReplayShowsItsFramesPlayedWhetherOrNotALevelPlays) {
  RunObserver::Progress lobby;  // no level has started
  RunObserver::Progress playing;
  playing.started = true;
  playing.playing = true;
  playing.levelNumber = 2;
  playing.levelName = "Pier";
  playing.secondsPlayed = 3;
  playing.enemiesLeft = 1;
  struct Case {
    const char* what;
    RunObserver::Progress progress;
    std::optional<ProgressLine::Replay> replay;
    std::string shown;  // empty: nothing drawn
  };
  const std::vector<Case> cases = {
      {"a run before its first level", lobby, std::nullopt, ""},
      {"a replay before its first level", lobby, ProgressLine::Replay{30, 120},
       "replay frame 30 of 120 (25%)"},
      {"a run in a level", playing, std::nullopt, "level 2 \"Pier\": 3.0 s played, 1 enemy left"},
      {"a replay in a level", playing, ProgressLine::Replay{1000000, 1000000000},
       "level 2 \"Pier\": 3.0 s played, 1 enemy left; replay frame 1000000 of 1000000000 (0%)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream terminal;
    ProgressLine line(terminal);
    line.Show(c.progress, 0, c.replay);
    EXPECT_EQ(terminal.str(), c.shown.empty() ? "" : "\r\033[K" + c.shown);
  }
}

}  // namespace
