#pragma once
// Reads a recording (docs/recording-format.md). A recording is outside input: every line is
// checked, every number against its range, and the file's size, a line's length and the counts
// of frames, taps and stored values are bounded. The frames' game time is bounded by what the
// header lets a run play (each level within the time limit), and frames shorter than a
// millisecond by a small count, so a short file cannot make a replay's work endless. A broken file
// is answered with the line and the reason, with control characters escaped.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/recording.h"

namespace app {

/// What a recording may hold at most.
struct RecordingLimits {
  std::int64_t bytes = 64ll << 20;
  std::int64_t lineBytes = 4ll << 20;
  /// About 190 days of frames at 60 frames per second.
  std::int64_t frames = 1'000'000'000;
  /// Frames shorter than a millisecond (of 0 s, say), which a replay plays without its game
  /// time moving: a window's first frame may be one, a run has none.
  std::int64_t shortFrames = 1000;
  std::int64_t taps = 10'000'000;
  std::int64_t storeValues = 256;
  std::int64_t screenChanges = 1'000'000;
};

/// A recording that cannot be read: the line (from 1; 0 for the file as a whole) and why.
class RecordingError : public std::runtime_error {
 public:
  RecordingError(std::int64_t line, const std::string& reason);
  std::int64_t Line() const { return line_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::int64_t line_;
  std::string reason_;
};

/// The recording in `text`. Throws RecordingError.
Recording ReadRecording(std::string_view text, const RecordingLimits& limits = {});
/// The recording in the regular file `path`. Throws RecordingError (line 0 when the file itself
/// cannot be read or is too large).
Recording ReadRecordingFile(const std::filesystem::path& path, const RecordingLimits& limits = {});

}  // namespace app
