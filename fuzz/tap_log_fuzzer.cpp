// Fuzz target: recorded tap files (`sightline run --replay`).
//
// For every input: the recording reads or a RecordingError is raised, nothing else; the error
// names a line of the input (or 0 for the file as a whole) and holds no raw control character.
// A recording that reads is written again by RecordingWriter, and that text reads back to the
// same header and plays the same frames, bit for bit, the same taps, the same screen sizes and
// the same stop reason.

#include <bit>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording/recording_cursor.h"
#include "app/recording/recording_reader.h"
#include "app/recording/recording_writer.h"
#include "fuzz/fuzz_support.h"

namespace {

struct Played {
  std::uint32_t dtBits = 0;
  std::vector<engine::Vec2> taps;
  std::optional<engine::ScreenSize> screen;
  bool operator==(const Played&) const = default;
};

std::vector<Played> PlayAll(const app::Recording& recording) {
  std::vector<Played> played;
  app::RecordingCursor cursor(recording);
  float dt = 0;
  std::vector<engine::Vec2> taps;
  while (cursor.Next(dt, taps))
    played.push_back({std::bit_cast<std::uint32_t>(dt), taps, cursor.Screen()});
  return played;
}

bool SameHeader(const app::RecordingHeader& a, const app::RecordingHeader& b) {
  return a.seed == b.seed && a.skill == b.skill && a.consent == b.consent &&
         a.autoplay == b.autoplay && a.levels == b.levels && a.levelTimeLimit == b.levelTimeLimit &&
         a.content == b.content && a.store == b.store && a.screen == b.screen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  // Frames are played one by one below: a bound that keeps each input fast.
  app::RecordingLimits limits;
  limits.frames = 200'000;
  app::Recording recording;
  try {
    recording = app::ReadRecording(text, limits);
  } catch (const app::RecordingError& e) {
    fuzz::Check(!e.Reason().empty(), "a RecordingError without a reason");
    std::int64_t lines = 1;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    fuzz::Check(e.Line() >= 0 && e.Line() <= lines, "a RecordingError names no line of the input");
    for (const char c : std::string_view(e.what()))
      fuzz::Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f,
                  "a RecordingError holds a raw control character");
    return 0;
  }

  std::ostringstream again;
  app::RecordingWriter writer(again);
  writer.Begin(recording.header);
  const std::vector<Played> played = PlayAll(recording);
  for (const Played& frame : played) {
    if (frame.screen) writer.Screen(*frame.screen);
    writer.Frame(std::bit_cast<float>(frame.dtBits));
    for (const engine::Vec2& tap : frame.taps) writer.Tap(tap);
  }
  writer.End(recording.stopReason);
  fuzz::Check(writer.Taps() == static_cast<std::int64_t>(recording.taps.size()),
              "a tap is not played in its frame");

  app::Recording reread;
  try {
    reread = app::ReadRecording(again.str(), limits);
  } catch (const app::RecordingError& e) {
    fuzz::Fail(std::string("a written recording does not read back: ") + e.what());
  }
  fuzz::Check(reread.complete, "a written recording reads as cut short");
  fuzz::Check(SameHeader(reread.header, recording.header), "the header changed on the way");
  fuzz::Check(PlayAll(reread) == played, "the frames, taps or screen sizes changed on the way");
  fuzz::Check(reread.stopReason == recording.stopReason, "the stop reason changed on the way");
  return 0;
}
