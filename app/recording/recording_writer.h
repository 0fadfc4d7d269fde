#pragma once
// RecordingWriter: writes a run as a recording (docs/recording-format.md), line by line as it
// plays, for `sightline run --record` and for any front end that records what a player does.
//
//   RecordingWriter writer(file);
//   writer.Begin(header);
//   every frame:  writer.Screen(size);  (when the run is shown on a screen)
//                 writer.Frame(dt);  then  writer.Tap(point)  for each tap this frame delivers
//   at the end:   writer.End();  or  writer.End("the player quit");
//
// Frames of the same time step without taps are written as one line once the run of them ends,
// so the stream lags behind by at most that run; End() writes it and the closing line. A stream
// left without End() reads back as a recording cut short.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/recording/recording.h"

namespace app {

class RecordingWriter {
 public:
  /// Writes to `out`, which must outlive the writer.
  explicit RecordingWriter(std::ostream& out) : out_(out) {}

  /// Writes the header. Call once, first.
  void Begin(const RecordingHeader& header);
  /// The drawable screen size of the frame about to start; a size other than the last one
  /// (the header's at first) is written as a change from that frame on.
  void Screen(const engine::ScreenSize& size);
  /// Starts the next frame, of time step `dt`.
  void Frame(float dt);
  /// A tap delivered in the frame last started (at least one Frame() must come first).
  void Tap(const engine::Vec2& point);
  /// Writes what is pending and the closing line, with why the run stopped when `reason` is not
  /// empty (a replay reports it as its own stop); nothing may follow.
  void End(std::string_view reason = {});

  std::int64_t Frames() const { return frames_; }
  std::int64_t Taps() const { return taps_; }

 private:
  void FlushRun();

  std::ostream& out_;
  std::int64_t frames_ = 0;
  std::int64_t taps_ = 0;
  // The run of frames not written yet.
  std::int64_t runCount_ = 0;
  float runDt_ = 0;
  std::optional<engine::ScreenSize> screen_;
};

}  // namespace app
