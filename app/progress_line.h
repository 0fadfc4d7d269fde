#pragma once
// ProgressLine: one line per level on a terminal while a run plays: the level, the game time it
// has been played and the enemies left, and for a replay the frames played of the recording's
// (shown from the first frame, even while no level plays). The line is redrawn in place (at most
// ten times a second of wall-clock time) and finished when the level ends. Only for people
// watching: nothing in it reaches the transcript.

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "app/run_observer.h"

namespace app {

class ProgressLine {
 public:
  /// Draws on `terminal`, which must outlive the line.
  explicit ProgressLine(std::ostream& terminal) : out_(terminal) {}

  /// Where a replay is in its recording.
  struct Replay {
    std::int64_t frame = 0;
    std::int64_t frames = 0;
  };

  /// Shows the progress; `levelEnds` is the run's count of level ends (a new one finishes the
  /// line of the level that ended); `replay` when the run replays a recording.
  void Show(const RunObserver::Progress& progress, int levelEnds,
            const std::optional<Replay>& replay = std::nullopt);
  /// Wipes the unfinished line, before other output on the same terminal.
  void Clear();

  /// The text of the line.
  static std::string Text(const RunObserver::Progress& progress,
                          const std::optional<Replay>& replay = std::nullopt);

 private:
  std::ostream& out_;
  bool drawn_ = false;
  int levelEnds_ = 0;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace app
