#pragma once
// Recording: one run as it can be played again: the settings it started with, a digest of the
// content it played, the save store it started from, every frame's time step and the taps
// delivered in each frame, and the screen size the game was shown at. The text form is written by
// RecordingWriter and read by ReadRecording; docs/recording-format.md describes it.
//
// Frames are kept as runs of equal time steps, so a long run costs memory in proportion to its
// taps and changes of time step, not to its frames.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/storage/memory_key_value_store.h"
#include "engine/ui/screen_size.h"

namespace app {

/// The format version that RecordingWriter writes and ReadRecording reads.
inline constexpr int kRecordingVersion = 1;

/// A digest of a content folder: crc32 over every regular file's relative path and bytes.
struct ContentDigest {
  std::uint32_t crc32 = 0;
  std::int64_t files = 0;
  bool operator==(const ContentDigest&) const = default;
};

/// What a run started from.
struct RecordingHeader {
  std::uint64_t seed = 1;
  /// The autoplay bot's settings as the run's transcript reports them.
  double skill = 1.0;
  bool consent = false;
  bool autoplay = false;
  /// Level ends the run stops at; 0 for none (the replay plays until the recording ends).
  int levels = 0;
  /// Game seconds one level may last before the run stops.
  double levelTimeLimit = 600;
  ContentDigest content;
  /// The save store's values when the run started.
  engine::StoreValues store;
  /// The drawable size of the screen from the first frame on, which a replay applies before and
  /// after every frame (engine::ApplyScreenSize). None: the screen of a headless run (the canvas
  /// at its default size, the cameras as authored), which a replay leaves as it is.
  std::optional<engine::ScreenSize> screen;
};

/// A run of `count` frames of the same time step.
struct RecordedFrames {
  std::int64_t count = 0;
  float dt = 0;
};

/// A tap delivered in frame `frame` (numbered from 0), at a screen point in pixels from the
/// bottom-left corner.
struct RecordedTap {
  std::int64_t frame = 0;
  engine::Vec2 point{0.0f};
};

/// From frame `frame` on, the screen has the drawable size `size`.
struct RecordedScreen {
  std::int64_t frame = 0;
  engine::ScreenSize size;
};

struct Recording {
  RecordingHeader header;
  /// The frames in order.
  std::vector<RecordedFrames> frames;
  /// The taps in frame order; several taps of one frame in the order they were queued.
  std::vector<RecordedTap> taps;
  /// Changes of the screen size in mid-run, in frame order, at most one per frame.
  std::vector<RecordedScreen> screens;
  /// Why the recorded run stopped, when its end line says (a window's run: the player quit);
  /// empty otherwise.
  std::string stopReason;
  /// False when the file stopped before its end line (a run cut short); what it has is kept.
  bool complete = true;

  /// Frames in all.
  std::int64_t FrameCount() const;
};

}  // namespace app
