#include "app/progress_line.h"

#include <cstdio>

#include "engine/core/escape_control.h"

namespace app {

std::string ProgressLine::Text(const RunObserver::Progress& progress,
                               const std::optional<Replay>& replay) {
  char line[512];
  int used = 0;
  if (progress.started)
    used = std::snprintf(
        line, sizeof line, "level %d \"%s\": %.1f s played, %d %s left", progress.levelNumber,
        engine::EscapeControlCharacters(progress.levelName).c_str(), progress.secondsPlayed,
        progress.enemiesLeft, progress.enemiesLeft == 1 ? "enemy" : "enemies");
  if (replay && used >= 0 && static_cast<std::size_t>(used) < sizeof line) {
    const double percent = replay->frames > 0 ? 100.0 * static_cast<double>(replay->frame) /
                                                    static_cast<double>(replay->frames)
                                              : 100.0;
    std::snprintf(line + used, sizeof line - static_cast<std::size_t>(used),
                  "%sreplay frame %lld of %lld (%.0f%%)", progress.started ? "; " : "",
                  static_cast<long long>(replay->frame), static_cast<long long>(replay->frames),
                  percent);
  }
  return line;
}

void ProgressLine::Show(const RunObserver::Progress& progress, int levelEnds,
                        const std::optional<Replay>& replay) {
  if (!progress.started && !replay) return;
  if (levelEnds != levelEnds_) {
    levelEnds_ = levelEnds;
    out_ << "\r\033[K" << Text(progress, replay) << "\n" << std::flush;
    drawn_ = false;
    return;
  }
  if (!progress.playing && !replay) return;
  const auto now = std::chrono::steady_clock::now();
  if (drawn_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  out_ << "\r\033[K" << Text(progress, replay) << std::flush;
  drawn_ = true;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  out_ << "\r\033[K" << std::flush;
  drawn_ = false;
}

}  // namespace app
