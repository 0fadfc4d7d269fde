#include "app/recording/recording_cursor.h"

namespace app {

bool RecordingCursor::Next(float& dt, std::vector<engine::Vec2>& taps) {
  const std::vector<RecordedFrames>& frames = recording_.frames;
  while (run_ < frames.size() && inRun_ >= frames[run_].count) {
    ++run_;
    inRun_ = 0;
  }
  if (run_ >= frames.size()) return false;
  dt = frames[run_].dt;
  taps.clear();
  const std::vector<RecordedTap>& all = recording_.taps;
  while (tap_ < all.size() && all[tap_].frame == frame_) taps.push_back(all[tap_++].point);
  const std::vector<RecordedScreen>& screens = recording_.screens;
  while (screenChange_ < screens.size() && screens[screenChange_].frame == frame_)
    screen_ = screens[screenChange_++].size;
  ++inRun_;
  ++frame_;
  return true;
}

}  // namespace app
