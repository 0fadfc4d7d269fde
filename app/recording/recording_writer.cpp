/*
 * Turns a run into text lines on a stream while holding back one pending group of equal frames.
 * Frame mostly just counts; the group reaches the stream through FlushRun, which Screen, Tap and
 * End call before writing their own line, so that lines stay in play order. Begin also sets the
 * screen size that Screen compares with.
 */
#include "app/recording/recording_writer.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <variant>

#include "app/recording/recording_text.h"

namespace app {

using recording_text::Number;
using recording_text::Quoted;

void RecordingWriter::Begin(const RecordingHeader& header) {
  char digest[64];
  std::snprintf(digest, sizeof digest, "crc32:%08x files:%lld",
                static_cast<unsigned>(header.content.crc32),
                static_cast<long long>(header.content.files));
  out_ << recording_text::kMagic << ' ' << kRecordingVersion << '\n'
       << "seed " << header.seed << '\n'
       << "skill " << Number(header.skill) << '\n'
       << "consent " << (header.consent ? "yes" : "no") << '\n'
       << "autoplay " << (header.autoplay ? "yes" : "no") << '\n'
       << "levels " << header.levels << '\n'
       << "time-limit " << Number(header.levelTimeLimit) << '\n'
       << "content " << digest << '\n';
  if (header.screen)
    out_ << "screen " << header.screen->width << ' ' << header.screen->height << '\n';
  screen_ = header.screen;
  for (const auto& [key, value] : header.store) {
    if (const int* number = std::get_if<int>(&value))
      out_ << "store " << Quoted(key) << " int " << *number << '\n';
    else
      out_ << "store " << Quoted(key) << " text " << Quoted(std::get<std::string>(value)) << '\n';
  }
}

void RecordingWriter::Screen(const engine::ScreenSize& size) {
  // Without a size in the header screen_ is empty and equals no size, so the first call writes a
  // line.
  if (screen_ == size) return;
  FlushRun();
  // Called before Frame, so frames_ is the index of the coming frame: after 10 frames this writes
  // "s 10".
  out_ << "s " << frames_ << ' ' << size.width << ' ' << size.height << '\n';
  screen_ = size;
}

void RecordingWriter::Frame(float dt) {
  // Bit-equal steps share a line; a tap always closes the run it falls in.
  if (runCount_ > 0 && std::memcmp(&dt, &runDt_, sizeof dt) != 0) FlushRun();
  runDt_ = dt;
  ++runCount_;
  ++frames_;
}

void RecordingWriter::Tap(const engine::Vec2& point) {
  if (frames_ == 0) throw std::logic_error("RecordingWriter::Tap before the first Frame");
  FlushRun();
  // Frame has already counted the tap's frame, so its index is one less: after 3 frames, "t 2".
  out_ << "t " << frames_ - 1 << ' ' << Number(point.x) << ' ' << Number(point.y) << '\n';
  ++taps_;
}

void RecordingWriter::End(std::string_view reason) {
  FlushRun();
  out_ << "end " << frames_ << ' ' << taps_;
  if (!reason.empty()) out_ << ' ' << Quoted(reason);
  out_ << '\n';
  out_.flush();
}

void RecordingWriter::FlushRun() {
  if (runCount_ == 0) return;
  out_ << "f " << runCount_ << ' ' << Number(runDt_) << '\n';
  // runDt_ may stay stale, as Frame ignores it while the count is 0.
  runCount_ = 0;
}

}  // namespace app
