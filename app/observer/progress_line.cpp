/*
 * Keeps one terminal line current while a level plays. Show redraws it in place, or ends it with a
 * line break when the count of level ends changes, so that result stays on screen.
 */
#include "app/observer/progress_line.h"

#include <cstdio>

#include "engine/core/escape_control.h"

namespace app {

std::string ProgressLine::Text(const RunObserver::Progress& progress) {
  char line[256];
  std::snprintf(line, sizeof line, "level %d \"%s\": %.1f s played, %d %s left",
                progress.levelNumber, engine::EscapeControlCharacters(progress.levelName).c_str(),
                progress.secondsPlayed, progress.enemiesLeft,
                progress.enemiesLeft == 1 ? "enemy" : "enemies");
  return line;
}

void ProgressLine::Show(const RunObserver::Progress& progress, int levelEnds) {
  if (!progress.started) return;
  if (levelEnds != levelEnds_) {
    levelEnds_ = levelEnds;
    out_ << "\r\033[K" << Text(progress) << "\n" << std::flush;
    drawn_ = false;
    return;
  }
  if (!progress.playing) return;
  const auto now = std::chrono::steady_clock::now();
  // At most ten redraws a second; with nothing drawn, as after Clear, the next playing frame draws
  // without waiting.
  if (drawn_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  out_ << "\r\033[K" << Text(progress) << std::flush;
  drawn_ = true;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  out_ << "\r\033[K" << std::flush;
  // Makes a second Clear write nothing.
  drawn_ = false;
}

}  // namespace app
