// Recordings as text: what the writer writes reads back exactly, and every kind of broken file
// is refused with its line and reason.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording_cursor.h"
#include "app/recording_reader.h"
#include "app/recording_writer.h"

namespace {

using app::ReadRecording;
using app::Recording;
using app::RecordingError;
using app::RecordingHeader;
using app::RecordingLimits;
using app::RecordingWriter;

// One played frame: its time step, its taps and its screen.
struct Played {
  // The default arguments let PlayAll declare an empty frame and let the tables below leave out
  // taps or a screen. An empty `screen` means that no size has been given up to this frame, which
  // differs from a frame whose size merely stayed the same.
  Played(float step = 0, std::vector<engine::Vec2> points = {},
         std::optional<engine::ScreenSize> size = std::nullopt)
      : dt(step), taps(std::move(points)), screen(size) {}
  float dt = 0;
  std::vector<engine::Vec2> taps;
  std::optional<engine::ScreenSize> screen;
  // Compares floats exactly, without a tolerance, so a step or tap point that lost its last digit
  // on the way through the text makes two frames unequal.
  bool operator==(const Played&) const = default;
};

// Turns a recording back into a frame list that can be compared with the one given to Write. The
// file groups equal frames under one count and keeps screen changes apart from them; the cursor
// undoes both, so the result has one entry per played frame.
std::vector<Played> PlayAll(const Recording& recording) {
  std::vector<Played> played;
  app::RecordingCursor cursor(recording);
  Played frame;
  // The same `frame` is filled again on every pass, so Next has to replace the taps of the frame
  // before and not add to them. The copy pushed below keeps this frame's values.
  while (cursor.Next(frame.dt, frame.taps)) {
    // Asked after Next, so that a change recorded for this frame already counts. Between changes
    // the size stays: a change at frame 2 also shows on frame 3.
    frame.screen = cursor.Screen();
    played.push_back(frame);
  }
  return played;
}

// Writes `frames` after `header`, each frame's screen first when it has one.
std::string Write(const RecordingHeader& header, const std::vector<Played>& frames,
                  const std::string& reason = {}) {
  std::ostringstream text;
  RecordingWriter writer(text);
  writer.Begin(header);
  for (const Played& frame : frames) {
    // The order of calls follows the format: a size names the frame about to start, while a tap
    // names the frame last started. After 5 frames a size line therefore says 5 and a tap line
    // says 4, and the reader refuses other numbers.
    if (frame.screen) writer.Screen(*frame.screen);
    writer.Frame(frame.dt);
    for (const engine::Vec2& tap : frame.taps) writer.Tap(tap);
  }
  // An empty reason leaves the end line with its two counts alone, since the reader refuses an
  // empty quoted text there. The text is taken after End because a frame line starts with its
  // count, which is settled once its run of equal frames is over.
  writer.End(reason);
  return text.str();
}

// Values that a careless conversion would change. The seed is the largest unsigned 64-bit number,
// which neither a signed integer nor a double can hold, and the skill is 0.30000000000000004,
// which becomes another double when cut to 0.3.
RecordingHeader SampleHeader() {
  RecordingHeader header;
  header.seed = 18446744073709551615ull;
  header.skill = 0.1 + 0.2;  // not a short decimal
  header.consent = true;
  header.autoplay = true;
  header.levels = 8;
  header.levelTimeLimit = 12.5;
  // The checksum has a leading zero, which must be written out: the reader refuses a `crc32:`
  // value of 7 digits.
  header.content = {0x0badf00d, 57};
  header.store["GdprConsent"] = 1;
  // Newline, tab, quote, backslash and a control character in one value. Each store entry takes
  // one line of the file, so a raw newline would split it and a raw quote would end the text
  // early.
  header.store["p"] = std::string("{\"c\":100}\n\t\"quoted\" \\ \x7f");
  // The smallest 32-bit integer, built by subtraction because the literal 2147483648 does not fit
  // an int and its negation would have a wider type.
  header.store["min"] = -2147483647 - 1;
  return header;
}

const char* const kValidHeader =
    "sightline-recording 1\nseed 7\nskill 1\nconsent no\nautoplay yes\nlevels 3\n"
    "time-limit 600\ncontent crc32:0a1b2c3d files:13\n";

TEST(RecordingTest, WhatTheWriterWritesReadsBackBitForBit) {
  // Not exact in binary; 0.016666668, seen in the text below, is enough digits to get the same
  // float back.
  const float odd = 1.0f / 60.0f;
  const std::vector<Played> frames = {
      {odd, {}},
      {odd, {}},
      {odd, {{840.0f, 130.0f}}},
      {odd, {{0.1f, -3.3f}, {1e-7f, 1919.999f}}},  // two taps in one frame, in order
      {odd, {}},
      {0.033333335f, {}},  // a slower frame, as a window's can be
      {0.0f, {}},
      {odd, {{5.0f, 5.0f}}},
  };
  const std::string text = Write(SampleHeader(), frames);
  const Recording read = ReadRecording(text);
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(read.stopReason, "");
  EXPECT_FALSE(read.header.screen.has_value());
  EXPECT_TRUE(read.screens.empty());
  EXPECT_EQ(read.header.seed, SampleHeader().seed);
  EXPECT_EQ(read.header.skill, SampleHeader().skill);
  EXPECT_TRUE(read.header.consent);
  EXPECT_TRUE(read.header.autoplay);
  EXPECT_EQ(read.header.levels, 8);
  EXPECT_EQ(read.header.levelTimeLimit, 12.5);
  EXPECT_EQ(read.header.content, SampleHeader().content);
  EXPECT_EQ(read.header.store, SampleHeader().store);
  EXPECT_EQ(PlayAll(read), frames);
  EXPECT_EQ(read.FrameCount(), 8);
  // Equal steps without taps share a line: 3 frame lines before the second tap's frame ends.
  EXPECT_NE(text.find("\nf 3 0.016666668\nt 2 840 130\n"), std::string::npos) << text;
  // 8 frames and 4 taps: one on frame 2, two on frame 3 and one on frame 7. The reader checks both
  // counts against what it has read.
  EXPECT_NE(text.find("\nend 8 4\n"), std::string::npos);
}

// A window's run: the screen it started on in the header, a change of size from the frame that
// first had it, sizes repeated frame after frame written once, and why the run stopped.
TEST(RecordingTest, AWindowsScreenSizesAndItsStopReasonReadBack) {
  const float dt = 0.016f;
  const engine::ScreenSize start{360, 640}, wide{1280, 720};
  RecordingHeader header = SampleHeader();
  header.screen = start;
  const std::vector<Played> frames = {
      {dt, {}, start}, {dt, {{10.0f, 20.0f}}, start}, {dt, {}, wide},  // resized between two frames
      {dt, {}, wide},  {dt, {{1.0f, 2.0f}}, start},                    // and back
  };
  // The reason holds quotes and a control character; both are escaped in the file, so the end line
  // stays a single line with one quoted text.
  const std::string text = Write(header, frames, "the player quit \"\x01\"");
  const Recording read = ReadRecording(text);
  EXPECT_EQ(read.header.screen, start);
  EXPECT_EQ(PlayAll(read), frames);
  // Five sizes went in and two changes come out: frames 0 and 1 match the header's size, frame 2
  // brings 1280 x 720, frame 3 repeats it and frame 4 goes back.
  ASSERT_EQ(read.screens.size(), 2u);
  EXPECT_EQ(read.screens[0].frame, 2);
  EXPECT_EQ(read.screens[1].frame, 4);
  EXPECT_EQ(read.stopReason, "the player quit \"\x01\"");
  EXPECT_NE(text.find("\nscreen 360 640\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nt 1 10 20\ns 2 1280 720\nf 2 0.016\ns 4 360 640\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\nend 5 2 \"the player quit \\\"\\u0001\\\"\"\n"), std::string::npos)
      << text;

  // Without a screen in the header the first size is a change at frame 0; until then (and in an
  // older recording without any) the replay keeps the headless screen.
  const Recording noHeader =
      ReadRecording(Write(SampleHeader(), {{dt, {}, std::nullopt}, {dt, {}, wide}}));
  // Frame 0 reads back with no size at all, not with the one that arrives at frame 1: a change
  // does not reach backwards.
  EXPECT_EQ(PlayAll(noHeader), (std::vector<Played>{{dt, {}, std::nullopt}, {dt, {}, wide}}));
}

TEST(RecordingTest, ARecordingCutShortKeepsWhatItHolds) {
  // No end line and no final newline, as when the writing stopped midway. The last line still
  // counts, giving 10 + 2 = 12 frames, and the missing end shows in `complete` instead of raising
  // an error. Frames count from 0, so tap 9 belongs to the last of the first ten.
  const Recording read = ReadRecording(std::string(kValidHeader) + "f 10 0.5\nt 9 1 2\nf 2 0.5");
  EXPECT_FALSE(read.complete);
  EXPECT_EQ(read.FrameCount(), 12);
  ASSERT_EQ(read.taps.size(), 1u);
  EXPECT_EQ(read.taps[0].frame, 9);
}

TEST(RecordingTest, ABrokenRecordingNamesItsLineAndWhatIsWrong) {
  const std::string h = kValidHeader;  // 8 lines
  struct Case {
    std::string text;
    std::int64_t line;
    std::string reason;
  };
  // Lines count from 1, and 0 stands for the file as a whole. Reasons are matched as part of the
  // message. Among the last rows, 600 and 401 short frames make 1001 although a long frame lies
  // between them, and 100000 x 0.02 s + 50000 x 0.01 s = 2500 s passes 2404 s on the second frame
  // line.
  const std::vector<Case> cases = {
      {"", 0, "the file is empty"},
      {"sightline-recording\n", 1, "not a recording"},
      {"{\"name\": \"Main\"}\n", 1, "not a recording"},
      {"sightline-recording 2\n", 1, "format version 2 is not one this build reads (1)"},
      {"sightline-recording x\n", 1, "is not a whole number"},
      {"sightline-recording 1\nseed 1\nseed 2\n", 3, "'seed' is given twice (first on line 2)"},
      {"sightline-recording 1\nspeed 1\n", 2, "unknown header line \"speed\""},
      {"sightline-recording 1\nseed -1\n", 2, "'seed' must be a whole number"},
      {"sightline-recording 1\nseed 18446744073709551616\n", 2, "'seed' must be a whole number"},
      {"sightline-recording 1\nskill 1.5\n", 2, "'skill' must be a number from 0 to 1"},
      {"sightline-recording 1\nskill nan\n", 2, "'skill' must be a number from 0 to 1"},
      {"sightline-recording 1\nconsent maybe\n", 2, "'consent' must be yes or no"},
      {"sightline-recording 1\nlevels 2 3\n", 2, "'levels' takes one value"},
      {"sightline-recording 1\ntime-limit 0.5\n", 2, "'time-limit' must be a number from 1"},
      {"sightline-recording 1\ncontent crc32:0A1B2C3D files:1\n", 2, "8 hexadecimal digits"},
      {"sightline-recording 1\ncontent crc32:0a1b2c3 files:1\n", 2, "8 hexadecimal digits"},
      {"sightline-recording 1\ncontent crc32:0a1b2c3d\n", 2, "'content' must be"},
      {"sightline-recording 1\nstore p text 1\n", 2, "'store' must be a quoted key"},
      {"sightline-recording 1\nstore \"p\" int 2147483648\n", 2, "not a 32-bit whole number"},
      {"sightline-recording 1\nstore \"p\" text \"a\" x\n", 2, "is not one quoted text"},
      {"sightline-recording 1\nstore \"p\" text \"\\q\"\n", 2, "is not one quoted text"},
      {"sightline-recording 1\nstore \"p\" int 1\nstore \"p\" int 2\n", 3, "given twice"},
      {"sightline-recording 1\nseed 1\nf 1 0.1\n", 3, "the header has no 'skill' line"},
      {h + "\n", 9, "empty line"},
      {h + "f 0 0.1\n", 9, "the frame count must be a whole number from 1"},
      {h + "f 1 -0.1\n", 9, "the time step must be a number of seconds from 0 to 1"},
      {h + "f 1 inf\n", 9, "the time step must be"},
      {h + "f 1\n", 9, "a frame line must be \"f COUNT STEP\""},
      {h + "f 1  0.1\n", 9, "a frame line must be"},
      {h + "t 0 1 1\n", 9, "a tap before the first frame"},
      {h + "f 5 0.1\nt 3 1 1\n", 10, "a tap must name the frame last started (4), not \"3\""},
      {h + "f 5 0.1\nt 4 1 nan\n", 10, "a tap's point must be two numbers"},
      {h + "f 5 0.1\nt 4 1 1e9\n", 10, "a tap's point must be two numbers"},
      {h + "f 5 0.1\nseed 2\n", 10, "header line \"seed\" after the first frame"},
      {h + "f 5 0.1\nend 4 0\n", 10, "the end line counts \"4 0\" frames and taps"},
      {h + "f 5 0.1\nend 5 0\nf 1 0.1\n", 11, "nothing may follow the end line"},
      {h + "f 5 0.1\nx\n", 10, "header line \"x\" after the first frame"},
      {h + "\x01\x1b[2J\n", 9, "unknown header line \"\\x01\\x1B[2J\""},
      {h + "screen 360\n", 9, "'screen' must be a width and a height in pixels"},
      {h + "screen 0 640\n", 9, "each a whole number from 1 to 100000"},
      {h + "screen 360 640.5\n", 9, "'screen' must be"},
      {h + "screen 360 640\nscreen 1 1\n", 10, "'screen' is given twice (first on line 9)"},
      {h + "f 5 0.1\nscreen 360 640\n", 10, "header line \"screen\" after the first frame"},
      {h + "f 5 0.1\ns 4 360 640\n", 10, "a screen size must name the next frame (5), not \"4\""},
      {h + "s 1 360 640\n", 9, "must name the next frame (0)"},
      {h + "f 5 0.1\ns 5 360 100001\n", 10, "a screen size must be a width and a height"},
      {h + "f 5 0.1\ns 5 -1 640\n", 10, "a screen size must be a width and a height"},
      {h + "f 5 0.1\ns 5 360\n", 10, "a screen size line must be \"s FRAME W H\""},
      {h + "s 0 360 640\ns 0 1 1\n", 10, "a second screen size for frame 0"},
      {h + "f 5 0.1\nend 5 0 quit\n", 10, "the end line's reason must be one quoted text"},
      {h + "f 5 0.1\nend 5 0 \"a\" \"b\"\n", 10, "the end line's reason must be one quoted"},
      {h + "f 5 0.1\nend 5 0 \"\"\n", 10, "the end line's reason must be one quoted text"},
      // The work a replay takes: frames of no game time, and more game time than the header's
      // levels and time limit let a run play (3 levels and the scene after: 4 x 601 s).
      {h + "f 1000000000 0\n", 9, "more than 1000 frames shorter than 1 ms"},
      {h + "f 600 0\nf 1 0.5\nf 401 0.0009\n", 11, "more than 1000 frames shorter than 1 ms"},
      {h + "f 144241 0.016666668\n", 9,
       "the frames last more than the 2404 s of game time that 3 level(s) with a time limit of "
       "600 s allow"},
      {h + "f 100000 0.02\nt 99999 1 1\nf 50000 0.01\n", 11, "more than the 2404 s"},
      {"sightline-recording 1\nseed 7\nskill 1\nconsent no\nautoplay yes\nlevels 0\n"
       "time-limit 50\ncontent crc32:0a1b2c3d files:13\nf 3061 0.016666668\n",
       9,
       "more than the 51 s of game time that a run without a level target and a time limit of "
       "50 s allows"},
  };
  for (const Case& c : cases) {
    try {
      ReadRecording(c.text);
      // Reached when the text was accepted. The failure does not end the test, so the remaining
      // rows still run.
      ADD_FAILURE() << "read: " << c.text;
    } catch (const RecordingError& e) {
      EXPECT_EQ(e.Line(), c.line) << c.text << "\n" << e.what();
      EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << c.text << "\n" << e.what();
      // Messages quote text from the file and may end up on a terminal, so an escape byte must
      // appear spelled out as \x1B and not raw.
      EXPECT_EQ(std::string(e.what()).find('\x1b'), std::string::npos) << e.what();
    }
  }
}

TEST(RecordingTest, SizesBeyondTheLimitsAreRefused) {
  // Small enough to pass with a few lines, yet the valid header of 117 bytes, with lines of at
  // most 31, fits. A new row should pass one limit alone: the 60 letters make a line of 77 bytes
  // while the file stays below 400.
  RecordingLimits limits;
  limits.bytes = 400;
  limits.lineBytes = 60;
  limits.frames = 100;
  limits.taps = 2;
  limits.storeValues = 1;
  limits.screenChanges = 1;
  const std::string h = kValidHeader;
  struct Case {
    std::string text;
    std::string reason;
  };
  // The frame limit applies to a single count (101) as well as to the sum over lines (60 + 41 =
  // 101).
  const std::vector<Case> cases = {
      {h + std::string(400, 'f'), "the file is larger than 400 bytes"},
      {h + "store \"p\" text \"" + std::string(60, 'a') + "\"\n", "longer than 60 bytes"},
      {h + "store \"a\" int 1\nstore \"b\" int 1\n", "more than 1 stored values"},
      {h + "f 101 0.1\n", "the frame count must be a whole number from 1 to 100"},
      {h + "f 60 0.1\nf 41 0.1\n", "more than 100 frames"},
      {h + "f 1 0.1\nt 0 1 1\nt 0 1 1\nt 0 1 1\n", "more than 2 taps"},
      {h + "s 0 1 1\nf 1 0.1\ns 1 2 2\n", "more than 1 screen size changes"},
  };
  for (const Case& c : cases) {
    try {
      ReadRecording(c.text, limits);
      ADD_FAILURE() << "read: " << c.text;
    } catch (const RecordingError& e) {
      EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what();
    }
  }
  // Exactly at the limits for frames and taps, 100 and 2, which must still be read: a limit is the
  // largest accepted value, not the first refused one.
  EXPECT_EQ(ReadRecording(h + "f 100 0.1\nt 99 1 1\nt 99 2 2\nend 100 2\n", limits).FrameCount(),
            100);
}

TEST(RecordingTest, FramesWithinWhatTheHeaderAllowsAreRead) {
  const std::string h = kValidHeader;  // 3 levels, 600 s each
  // Every level to its limit, the scene after it too, and a window's first frames of 0 s.
  EXPECT_EQ(ReadRecording(h + "f 1000 0\nf 144000 0.016666668\n").FrameCount(), 145000);
  // Both bounds met exactly: 1 s is the longest step a frame may have, and 2404 of them use up the
  // whole game time allowed.
  EXPECT_EQ(ReadRecording(h + "f 2404 1\n").FrameCount(), 2404);
}

}  // namespace
