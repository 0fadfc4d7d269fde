#include "app/recording/recording_reader.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "app/recording/recording_text.h"
#include "engine/core/escape_control.h"
#include "engine/core/read_decimal.h"

namespace app {
namespace {

// Largest screen coordinate a tap may have, in pixels.
constexpr float kMaxCoordinate = 1e7f;
// Longest time step of one frame, in seconds.
constexpr float kMaxStep = 1.0f;
// Frames shorter than this count against RecordingLimits::shortFrames.
constexpr float kShortStep = 0.001f;
// Widest and tallest screen, in pixels.
constexpr std::int64_t kMaxScreen = 100'000;

std::string Shown(std::string_view text) {
  constexpr std::size_t kShown = 60;
  std::string shown = engine::EscapeControlCharacters(text.substr(0, kShown));
  if (text.size() > kShown) shown += "...";
  return "\"" + shown + "\"";
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t space = line.find(' ', start);
    const std::size_t end = space == std::string_view::npos ? line.size() : space;
    words.push_back(line.substr(start, end - start));
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  return words;
}

std::optional<std::int64_t> Whole(std::string_view word, std::int64_t low, std::int64_t high) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

template <typename T>
std::optional<T> Real(std::string_view word, T low, T high) {
  T value = 0;
  if (!engine::ReadDecimal(word, value)) return std::nullopt;
  if (!std::isfinite(value) || value < low || value > high) return std::nullopt;
  return value;
}

// Reads a JSON string literal at the start of `text`; `text` is left after it.
std::optional<std::string> TakeQuoted(std::string_view& text) {
  if (text.empty() || text.front() != '"') return std::nullopt;
  std::size_t i = 1;
  while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
  if (i >= text.size()) return std::nullopt;
  const std::string_view literal = text.substr(0, i + 1);
  text.remove_prefix(i + 1);
  try {
    const nlohmann::json value = nlohmann::json::parse(literal);
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

class Reader {
 public:
  explicit Reader(const RecordingLimits& limits) : limits_(limits) {}

  Recording Read(std::string_view text) {
    if (static_cast<std::int64_t>(text.size()) > limits_.bytes)
      throw RecordingError(0,
                           "the file is larger than " + std::to_string(limits_.bytes) + " bytes");
    if (text.empty()) throw RecordingError(0, "the file is empty");
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t newline = text.find('\n', start);
      std::size_t end = newline == std::string_view::npos ? text.size() : newline;
      ++line_;
      if (static_cast<std::int64_t>(end - start) > limits_.lineBytes)
        Fail("the line is longer than " + std::to_string(limits_.lineBytes) + " bytes");
      std::string_view content = text.substr(start, end - start);
      if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
      Line(content);
      if (newline == std::string_view::npos) break;
      start = newline + 1;
    }
    if (line_ == 0 || !sawMagic_) throw RecordingError(1, "the file is empty");
    if (!ended_) {
      // A run cut short (a crash, a killed process) keeps what it recorded.
      FinishHeader();
      recording_.complete = false;
    }
    return std::move(recording_);
  }

 private:
  [[noreturn]] void Fail(const std::string& reason) const { throw RecordingError(line_, reason); }

  void Line(std::string_view line) {
    if (ended_) Fail("nothing may follow the end line");
    if (!sawMagic_) return Magic(line);
    if (line.empty()) Fail("empty line");
    const std::vector<std::string_view> words = Words(line);
    const std::string_view key = words.front();
    if (key == "f") return Frames(words);
    if (key == "t") return Tap(words);
    if (key == "s") return ScreenChange(words);
    if (key == "end") return End(line, words);
    if (headerDone_) Fail("header line " + Shown(key) + " after the first frame");
    Header(key, line, words);
  }

  void Magic(std::string_view line) {
    sawMagic_ = true;
    const std::vector<std::string_view> words = Words(line);
    if (words.size() != 2 || words[0] != recording_text::kMagic)
      Fail("not a recording: the first line must be \"" + std::string(recording_text::kMagic) +
           " " + std::to_string(kRecordingVersion) + "\", not " + Shown(line));
    const std::optional<std::int64_t> version = Whole(words[1], 0, 1'000'000);
    if (!version) Fail("the format version " + Shown(words[1]) + " is not a whole number");
    if (*version != kRecordingVersion)
      Fail("format version " + std::to_string(*version) + " is not one this build reads (" +
           std::to_string(kRecordingVersion) + ")");
  }

  void Header(std::string_view key, std::string_view line,
              const std::vector<std::string_view>& words) {
    RecordingHeader& h = recording_.header;
    if (key == "store") return Store(line.substr(key.size()));
    static const char* const kKeys[] = {"seed",   "skill",      "consent", "autoplay",
                                        "levels", "time-limit", "content", "screen"};
    bool known = false;
    for (const char* k : kKeys) known = known || key == k;
    if (!known) Fail("unknown header line " + Shown(key));
    const std::string name(key);
    if (const auto seen = seen_.find(name); seen != seen_.end())
      Fail("'" + name + "' is given twice (first on line " + std::to_string(seen->second) + ")");
    seen_[name] = line_;

    if (key == "content") {
      if (words.size() != 3) Fail("'content' must be \"crc32:XXXXXXXX files:N\"");
      const std::string_view crc = words[1];
      const std::string_view files = words[2];
      std::uint32_t value = 0;
      const bool crcOk =
          crc.size() == 14 && crc.substr(0, 6) == "crc32:" &&
          std::from_chars(crc.data() + 6, crc.data() + 14, value, 16).ptr == crc.data() + 14 &&
          crc.substr(6).find_first_not_of("0123456789abcdef") == std::string::npos;
      const std::optional<std::int64_t> count =
          files.substr(0, 6) == "files:" ? Whole(files.substr(6), 0, 1ll << 40) : std::nullopt;
      if (!crcOk || !count)
        Fail(
            "'content' must be \"crc32:\" and 8 hexadecimal digits, then \"files:\" and a "
            "count, not " +
            Shown(line.substr(key.size() + 1)));
      h.content = {value, *count};
      return;
    }
    if (key == "screen") {
      const std::optional<engine::ScreenSize> size =
          words.size() == 3 ? Size(words[1], words[2]) : std::nullopt;
      if (!size)
        Fail("'screen' must be a width and a height in pixels, each a whole number from 1 to " +
             std::to_string(kMaxScreen) + ", not " + Shown(line.substr(key.size())));
      h.screen = *size;
      return;
    }
    if (words.size() != 2) Fail("'" + name + "' takes one value");
    const std::string_view value = words[1];
    if (key == "seed") {
      std::uint64_t seed = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (value.empty() || error != std::errc() || end != value.data() + value.size())
        Fail("'seed' must be a whole number from 0 to 18446744073709551615, not " + Shown(value));
      h.seed = seed;
    } else if (key == "skill") {
      const std::optional<double> skill = Real(value, 0.0, 1.0);
      if (!skill) Fail("'skill' must be a number from 0 to 1, not " + Shown(value));
      h.skill = *skill;
    } else if (key == "consent" || key == "autoplay") {
      if (value != "yes" && value != "no")
        Fail("'" + name + "' must be yes or no, not " + Shown(value));
      (key == "consent" ? h.consent : h.autoplay) = value == "yes";
    } else if (key == "levels") {
      const std::optional<std::int64_t> levels = Whole(value, 0, 1'000'000);
      if (!levels) Fail("'levels' must be a whole number from 0 to 1000000, not " + Shown(value));
      h.levels = static_cast<int>(*levels);
    } else {
      const std::optional<double> limit = Real(value, 1.0, 1e6);
      if (!limit) Fail("'time-limit' must be a number from 1 to 1000000, not " + Shown(value));
      h.levelTimeLimit = *limit;
    }
  }

  // `store "KEY" int N` or `store "KEY" text "VALUE"`.
  void Store(std::string_view rest) {
    const std::string form =
        "'store' must be a quoted key, then int and a whole number or text "
        "and a quoted text";
    if (rest.empty() || rest.front() != ' ') Fail(form);
    rest.remove_prefix(1);
    const std::optional<std::string> key = TakeQuoted(rest);
    if (!key) Fail(form);
    if (static_cast<std::int64_t>(recording_.header.store.size()) >= limits_.storeValues)
      Fail("more than " + std::to_string(limits_.storeValues) + " stored values");
    if (recording_.header.store.count(*key) != 0)
      Fail("the stored value " + Shown(*key) + " is given twice");
    if (rest.substr(0, 5) == " int ") {
      const std::optional<std::int64_t> value =
          Whole(rest.substr(5), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      if (!value) Fail("the stored value " + Shown(*key) + " is not a 32-bit whole number");
      recording_.header.store[*key] = static_cast<int>(*value);
      return;
    }
    if (rest.substr(0, 6) == " text ") {
      rest.remove_prefix(6);
      const std::optional<std::string> value = TakeQuoted(rest);
      if (!value || !rest.empty())
        Fail("the stored value " + Shown(*key) + " is not one quoted text");
      recording_.header.store[*key] = *value;
      return;
    }
    Fail(form);
  }

  void FinishHeader() {
    if (headerDone_) return;
    headerDone_ = true;
    for (const char* key :
         {"seed", "skill", "consent", "autoplay", "levels", "time-limit", "content"})
      if (seen_.count(key) == 0) Fail("the header has no '" + std::string(key) + "' line");
    // A run stops when one scene (a level) lasts past the time limit, and with a level target
    // once the scene after the last level end has loaded: levels + 1 scenes at most, each ended
    // by a frame of at most kMaxStep. Without a target, the run may last one time limit.
    const RecordingHeader& h = recording_.header;
    const double scenes = h.levels > 0 ? h.levels + 1.0 : 1.0;
    allowedSeconds_ = scenes * (h.levelTimeLimit + kMaxStep);
  }

  // Why the frames so far last longer than the header allows.
  std::string TooLong() const {
    const RecordingHeader& h = recording_.header;
    char text[256];
    if (h.levels > 0)
      std::snprintf(text, sizeof text,
                    "the frames last more than the %.0f s of game time that %d level(s) with a "
                    "time limit of %g s allow",
                    allowedSeconds_, h.levels, h.levelTimeLimit);
    else
      std::snprintf(text, sizeof text,
                    "the frames last more than the %.0f s of game time that a run without a "
                    "level target and a time limit of %g s allows",
                    allowedSeconds_, h.levelTimeLimit);
    return text;
  }

  void Frames(const std::vector<std::string_view>& words) {
    FinishHeader();
    if (words.size() != 3) Fail("a frame line must be \"f COUNT STEP\"");
    const std::optional<std::int64_t> count = Whole(words[1], 1, limits_.frames);
    if (!count)
      Fail("the frame count must be a whole number from 1 to " + std::to_string(limits_.frames) +
           ", not " + Shown(words[1]));
    const std::optional<float> dt = Real(words[2], 0.0f, kMaxStep);
    if (!dt) Fail("the time step must be a number of seconds from 0 to 1, not " + Shown(words[2]));
    if (frames_ + *count > limits_.frames)
      Fail("more than " + std::to_string(limits_.frames) + " frames");
    if (*dt < kShortStep) {
      shortFrames_ += *count;
      if (shortFrames_ > limits_.shortFrames)
        Fail("more than " + std::to_string(limits_.shortFrames) +
             " frames shorter than 1 ms, which play without the game time moving");
    }
    seconds_ += static_cast<double>(*count) * static_cast<double>(*dt);
    if (seconds_ > allowedSeconds_) Fail(TooLong());
    frames_ += *count;
    recording_.frames.push_back({*count, *dt});
  }

  void Tap(const std::vector<std::string_view>& words) {
    FinishHeader();
    if (words.size() != 4) Fail("a tap line must be \"t FRAME X Y\"");
    if (frames_ == 0) Fail("a tap before the first frame");
    const std::optional<std::int64_t> frame = Whole(words[1], 0, limits_.frames);
    if (!frame || *frame != frames_ - 1)
      Fail("a tap must name the frame last started (" + std::to_string(frames_ - 1) + "), not " +
           Shown(words[1]));
    const std::optional<float> x = Real(words[2], -kMaxCoordinate, kMaxCoordinate);
    const std::optional<float> y = Real(words[3], -kMaxCoordinate, kMaxCoordinate);
    if (!x || !y)
      Fail("a tap's point must be two numbers from -10000000 to 10000000, not " +
           Shown(std::string(words[2]) + " " + std::string(words[3])));
    if (static_cast<std::int64_t>(recording_.taps.size()) >= limits_.taps)
      Fail("more than " + std::to_string(limits_.taps) + " taps");
    recording_.taps.push_back({*frame, {*x, *y}});
  }

  static std::optional<engine::ScreenSize> Size(std::string_view width, std::string_view height) {
    const std::optional<std::int64_t> w = Whole(width, 1, kMaxScreen);
    const std::optional<std::int64_t> h = Whole(height, 1, kMaxScreen);
    if (!w || !h) return std::nullopt;
    return engine::ScreenSize{static_cast<int>(*w), static_cast<int>(*h)};
  }

  // `s FRAME W H`: the screen's size from frame FRAME on, which is the next frame to start.
  void ScreenChange(const std::vector<std::string_view>& words) {
    FinishHeader();
    if (words.size() != 4) Fail("a screen size line must be \"s FRAME W H\"");
    const std::optional<std::int64_t> frame = Whole(words[1], 0, limits_.frames);
    if (!frame || *frame != frames_)
      Fail("a screen size must name the next frame (" + std::to_string(frames_) + "), not " +
           Shown(words[1]));
    const std::optional<engine::ScreenSize> size = Size(words[2], words[3]);
    if (!size)
      Fail("a screen size must be a width and a height in pixels, each a whole number from 1 to " +
           std::to_string(kMaxScreen) + ", not " +
           Shown(std::string(words[2]) + " " + std::string(words[3])));
    std::vector<RecordedScreen>& screens = recording_.screens;
    if (!screens.empty() && screens.back().frame == *frame)
      Fail("a second screen size for frame " + std::to_string(*frame));
    if (static_cast<std::int64_t>(screens.size()) >= limits_.screenChanges)
      Fail("more than " + std::to_string(limits_.screenChanges) + " screen size changes");
    screens.push_back({*frame, *size});
  }

  // `end FRAMES TAPS`, optionally followed by why the run stopped as a quoted text.
  void End(std::string_view line, const std::vector<std::string_view>& words) {
    FinishHeader();
    if (words.size() > 3) {
      const std::size_t at = words[0].size() + words[1].size() + words[2].size() + 3;
      std::string_view rest = line.substr(at);
      const std::optional<std::string> reason = TakeQuoted(rest);
      if (!reason || !rest.empty() || reason->empty())
        Fail("the end line's reason must be one quoted text, not " + Shown(line.substr(at)));
      recording_.stopReason = *reason;
    }
    if (words.size() < 3) Fail("the end line must be \"end FRAMES TAPS\"");
    const std::optional<std::int64_t> frames = Whole(words[1], 0, limits_.frames);
    const std::optional<std::int64_t> taps = Whole(words[2], 0, limits_.taps);
    const auto taken = static_cast<std::int64_t>(recording_.taps.size());
    if (!frames || *frames != frames_ || !taps || *taps != taken)
      Fail("the end line counts " + Shown(std::string(words[1]) + " " + std::string(words[2])) +
           " frames and taps, the recording holds " + std::to_string(frames_) + " and " +
           std::to_string(taken));
    ended_ = true;
  }

  const RecordingLimits& limits_;
  Recording recording_;
  std::int64_t line_ = 0;
  bool sawMagic_ = false;
  bool headerDone_ = false;
  bool ended_ = false;
  std::int64_t frames_ = 0;
  std::int64_t shortFrames_ = 0;
  // Game time of the frames so far, and the most the header allows.
  double seconds_ = 0;
  double allowedSeconds_ = 0;
  std::map<std::string, std::int64_t> seen_;
};

}  // namespace

RecordingError::RecordingError(std::int64_t line, const std::string& reason)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + reason : reason),
      line_(line),
      reason_(reason) {}

Recording ReadRecording(std::string_view text, const RecordingLimits& limits) {
  return Reader(limits).Read(text);
}

Recording ReadRecordingFile(const std::filesystem::path& path, const RecordingLimits& limits) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    throw RecordingError(0,
                         std::filesystem::exists(path, ec) ? "not a regular file" : "no such file");
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) throw RecordingError(0, "cannot be read: " + ec.message());
  if (size > static_cast<std::uintmax_t>(limits.bytes))
    throw RecordingError(0, "the file is larger than " + std::to_string(limits.bytes) + " bytes");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RecordingError(0, std::string("cannot be read: ") + std::strerror(errno));
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ReadRecording(text, limits);
}

}  // namespace app
