#pragma once
// RecordingCursor: hands out a recording's frames one by one, each with its time step, the
// taps delivered in it and the screen size it was shown at, as a replay plays them.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/recording/recording.h"

namespace app {

class RecordingCursor {
 public:
  explicit RecordingCursor(const Recording& recording)
      : recording_(recording), screen_(recording.header.screen) {}
  /// The next frame's time step and the taps delivered in it; false once every frame has played.
  bool Next(float& dt, std::vector<engine::Vec2>& taps);
  /// The screen size of the frame Next() handed out last (the header's before any change);
  /// none for the screen of a headless run.
  const std::optional<engine::ScreenSize>& Screen() const { return screen_; }
  /// Frames played so far.
  std::int64_t Frame() const { return frame_; }

 private:
  const Recording& recording_;
  std::size_t run_ = 0;
  std::int64_t inRun_ = 0;
  std::size_t tap_ = 0;
  std::int64_t frame_ = 0;
  std::size_t screenChange_ = 0;
  std::optional<engine::ScreenSize> screen_;
};

}  // namespace app
