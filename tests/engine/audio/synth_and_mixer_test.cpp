// Sound from authored descriptions: reading them (with the path of what is wrong), rendering them
// (pitch, envelopes, seeded noise, seamless music loops) and mixing them (buses, volumes, mute, a
// limiter that keeps every sample inside full scale), and WAV files of the result.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_description.h"
#include "engine/audio/synth.h"
#include "engine/audio/wav_file.h"

namespace {

using nlohmann::json;

// Dividing evenly by 8, 10 and 100, this rate turns the time windows below into exact sample
// offsets: kRate * 11 / 100 is 5280 samples, or 0.11 s.
constexpr int kRate = 48000;

// The check is an EXPECT because gtest's ASSERT macros need a void function. A rejected
// description therefore fails the test but still returns d.sound, and text that isn't JSON throws
// out of json::parse.
engine::SoundDescription Read(const char* text) {
  engine::AudioDescription d;
  std::string error;
  EXPECT_TRUE(engine::ReadAudioDescription(json::parse(text), d, error)) << error;
  return d.sound;
}

// Zero counts as positive here, so 0.5, 0, -0.5 is one change, not two. The end isn't clamped as
// it is in Peak: callers must keep `to` within s.size().
int SignChanges(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
  return n;
}

// An empty range, or one past the end, gives 0. A check for silence therefore proves something
// only when the samples exist, which is why the tests also check the length.
float Peak(const std::vector<float>& s, size_t from, size_t to) {
  float peak = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) peak = std::max(peak, std::abs(s[i]));
  return peak;
}

TEST(AudioDescriptionTest, FaultsNameTheirPathAndWhatWasExpected) {
  struct Case {
    const char* document;
    const char* error;
  };
  // A null error asks only for a rejection, not for a certain text. Two limits worked out: 256
  // steps at tempo 30 last 256 x 15 / 30 = 128 s, over the 64 allowed; four notes of 2 steps and
  // one of 1 make 9 steps of sound in a 2-step loop, 4.5 at a time.
  const Case cases[] = {
      {R"({"sound": {"layers": []}})", "/sound/layers: expected a list of 1 to 16 layers"},
      {R"({"sound": {"layers": [{"wave": "organ"}]}})",
       "/sound/layers/0/wave: expected \"sine\", \"square\", \"saw\", \"triangle\" or \"noise\""},
      {R"({"sound": {"layers": [{"frequency": 0}]}})",
       "/sound/layers/0/frequency: expected a number from 1 to 20000"},
      {R"({"sound": {"layers": [{"gain": 1e400}]}})", nullptr},
      {R"({"sound": {"layers": [{"volume": 1}]}})",
       "/sound/layers/0/volume: expected no such key here"},
      {R"({"sound": {"layers": [{}]}, "music": {}})", "/: expected one of \"sound\" or \"music\""},
      {R"({"music": {"steps": 8, "tracks": [{"instrument": {}, "notes": [[8, 60, 1]]}]}})",
       "/music/tracks/0/notes/0/0: expected a whole number from 0 to 7"},
      {R"({"music": {"tracks": [{"instrument": {}, "notes": [[0, 60]]}]}})",
       "/music/tracks/0/notes/0: expected [step, MIDI note, length]"},
      {R"({"music": {"tempo": 1000, "tracks": []}})",
       "/music/tempo: expected a number from 30 to 300"},
      {R"({"music": {"tempo": 30, "steps": 256, "tracks": []}})",
       "/music/steps: expected a loop of at most 64 seconds (steps x 15 / tempo)"},
      {R"({"music": {"steps": 2, "tracks": [{"instrument": {}, "notes": [[0, 60, 2], [0, 61, 2],
         [0, 62, 2], [0, 63, 2], [1, 64, 1]]}]}})",
       "/music/tracks/0/notes: expected notes that sound at most 4 at a time on average"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    json doc;
    try {
      doc = json::parse(c.document);
    } catch (const json::exception&) {
      // The 1e400 case ends here, since the parser throws on it. Any other text that doesn't parse
      // is skipped just as quietly, so a new case needs well-formed JSON to be tested.
      continue;  // numbers beyond a double never reach the reader
    }
    engine::AudioDescription d;
    std::string error;
    EXPECT_FALSE(engine::ReadAudioDescription(doc, d, error));
    if (c.error != nullptr) {
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST(SynthTest, LayersHaveTheirPitchEnvelopeAndDelay) {
  const engine::SoundDescription sound = Read(R"({"sound": {"layers": [
    {"wave": "sine", "frequency": 440, "attack": 0.01, "decay": 0.1, "sustain": 0.5,
     "hold": 0.3, "release": 0.09, "delay": 0.1}]}})");
  const std::vector<float> s = engine::RenderSound(sound, kRate);
  // Delay, attack, decay, hold and release: 0.6 s.
  EXPECT_NEAR(static_cast<double>(s.size()), 0.6 * kRate, 1.0);
  // The delay must be exact silence, not merely quiet: samples 0 to 4799.
  EXPECT_EQ(Peak(s, 0, kRate / 10), 0.0f);
  // 440 cycles a second cross zero 880 times a second: count over the 0.3 s hold.
  EXPECT_NEAR(SignChanges(s, kRate / 10 + kRate * 11 / 100, kRate / 10 + kRate * 41 / 100),
              880 * 0.3, 3);
  // From 0.25 s to 0.45 s lies inside the hold, which runs from 0.21 s to 0.51 s, so the peak is
  // the sustain level.
  EXPECT_NEAR(Peak(s, kRate * 25 / 100, kRate * 45 / 100), 0.5f, 0.01f);
  // The attack tops out at 0.11 s. A crest of the sine need not fall on that very sample, hence
  // the wider tolerance.
  EXPECT_NEAR(Peak(s, kRate * 10 / 100, kRate * 12 / 100), 1.0f, 0.02f);
  EXPECT_LT(Peak(s, s.size() - 48, s.size()), 0.01f);
}

TEST(SynthTest, GlidesFallAndTheSameSeedMakesTheSameNoise) {
  const engine::SoundDescription glide = Read(R"({"sound": {"layers": [
    {"wave": "square", "frequency": 2000, "frequencyEnd": 200, "attack": 0, "decay": 0,
     "sustain": 1, "hold": 1, "release": 0}]}})");
  const std::vector<float> g = engine::RenderSound(glide, kRate);
  // A steady 2000 Hz would change sign about 400 times in a tenth of a second and 200 Hz about 40
  // times. The factor of 3 leaves room for the pitch moving within each window.
  EXPECT_GT(SignChanges(g, 0, kRate / 10), 3 * SignChanges(g, g.size() - kRate / 10, g.size()));

  const char* noise = R"({"sound": {"layers": [{"wave": "noise", "seed": %d, "decay": 0.2}]}})";
  // snprintf cuts text that doesn't fit, and cut JSON no longer parses. The low-pass description
  // below, indentation included, takes about 120 of these 128 bytes, so lengthening it means
  // enlarging the buffer.
  char a[128], b[128];
  std::snprintf(a, sizeof a, noise, 7);
  std::snprintf(b, sizeof b, noise, 8);
  const std::vector<float> first = engine::RenderSound(Read(a), kRate);
  EXPECT_EQ(first, engine::RenderSound(Read(a), kRate));
  EXPECT_NE(first, engine::RenderSound(Read(b), kRate));
  EXPECT_GT(Peak(first, 0, first.size()), 0.5f);

  // A low-pass filter takes the edge off noise: far smaller steps between samples.
  std::snprintf(a, sizeof a,
                R"({"sound": {"layers": [{"wave": "noise", "seed": 7, "decay": 0.2,
                   "filter": "lowpass", "cutoff": 300}]}})");
  const std::vector<float> soft = engine::RenderSound(Read(a), kRate);
  // Sums the absolute differences between neighbouring samples. The two totals compare fairly
  // because both sounds share the seed and the decay, and differ only in the filter.
  auto steps = [](const std::vector<float>& s) {
    double sum = 0;
    for (size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
    return sum;
  };
  EXPECT_LT(steps(soft), 0.1 * steps(first));
}

TEST(SynthTest, MusicLoopsLastTheirStepsAndNotesRingAcrossTheJoin) {
  engine::AudioDescription d;
  std::string error;
  // One step is 15 / 120 = 0.125 s, so the note at step 15 starts at 1.875 s and its two steps end
  // at 2.125 s, which is 0.125 s into the next pass.
  ASSERT_TRUE(engine::ReadAudioDescription(json::parse(R"({"music": {"tempo": 120, "steps": 16,
    "tracks": [{"instrument": {"wave": "sine", "attack": 0.001, "decay": 0.05, "sustain": 1,
                               "release": 0.05},
                "notes": [[0, 69, 2], [15, 81, 2]]}]}})"),
                                           d, error))
      << error;
  ASSERT_TRUE(d.isMusic);
  const std::vector<float> loop = engine::RenderMusic(d.music, kRate);
  // 16 sixteenths at 120 beats a minute: 2 s.
  EXPECT_EQ(loop.size(), static_cast<size_t>(2 * kRate));
  // The last note (step 15, two steps long) goes on at the loop's start, over the first one:
  // the first 0.125 s hold both pitches, the next note-free stretch is silent.
  EXPECT_GT(Peak(loop, 0, kRate / 8), 1.2f);
  // The first note's two steps end at 0.25 s and its release takes 0.05 s more; the last note
  // starts at 1.875 s. The window from 0.4 s to 1.8 s keeps clear of both.
  EXPECT_LT(Peak(loop, kRate * 4 / 10, kRate * 18 / 10), 1e-6f);
}

TEST(MixerTest, BusesVolumesAndMute) {
  engine::Mixer mixer(kRate);
  mixer.AddSound("beep", std::vector<float>(1000, 0.5f));
  mixer.AddSound("loop", std::vector<float>(300, 0.25f));
  EXPECT_FALSE(mixer.Play("missing"));
  EXPECT_FALSE(mixer.PlayMusic("missing"));
  mixer.SetMasterVolume(1);
  mixer.SetMusicVolume(1);
  mixer.SetEffectsVolume(1);
  ASSERT_TRUE(mixer.PlayMusic("loop"));
  ASSERT_TRUE(mixer.Play("beep"));
  // Mix counts frames, and each frame is a left and a right float, so the buffer holds twice the
  // frame count and frame n starts at out[2 * n].
  std::vector<float> out(2 * 1200);
  mixer.Mix(out.data(), 1200);
  EXPECT_FLOAT_EQ(out[0], 0.75f);
  EXPECT_FLOAT_EQ(out[1], 0.75f);
  EXPECT_FLOAT_EQ(out[2 * 1100], 0.25f);  // the beep is over, the music loops on
  // The music is still playing, so it doesn't count as a voice.
  EXPECT_EQ(mixer.Voices(), 0);

  mixer.SetEffectsVolume(0);
  mixer.SetMusicVolume(0.5f);
  mixer.Play("beep");
  // Only 10 of the beep's 1000 frames are used up, leaving a live voice for the muted part below.
  mixer.Mix(out.data(), 10);
  EXPECT_FLOAT_EQ(out[0], 0.125f);

  // Muted, nothing is heard, but the voice runs out as it would have.
  mixer.SetMuted(true);
  // With the effects bus open again, the silence can come only from the mute.
  mixer.SetEffectsVolume(1);
  mixer.Mix(out.data(), 1200);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; }));
  EXPECT_EQ(mixer.Voices(), 0);

  // Volumes stay within 0..1.
  mixer.SetMasterVolume(7);
  EXPECT_EQ(mixer.MasterVolume(), 1.0f);
  mixer.SetMusicVolume(-1);
  EXPECT_EQ(mixer.MusicVolume(), 0.0f);
}

TEST(MixerTest, NoSampleReachesFullScaleAndNothingNotFiniteGetsThrough) {
  engine::Mixer mixer(kRate);
  mixer.SetMasterVolume(1);
  mixer.AddSound("loud", std::vector<float>(500, 3.0f));
  std::vector<float> poisoned(500, 0.1f);
  poisoned[10] = std::numeric_limits<float>::quiet_NaN();
  poisoned[20] = std::numeric_limits<float>::infinity();
  mixer.AddSound("poisoned", poisoned);
  // Asks for twice as many voices as the mixer allows; the count must stop at the limit.
  for (int i = 0; i < 2 * engine::Mixer::kMaxVoices; ++i) mixer.Play("loud");
  EXPECT_EQ(mixer.Voices(), engine::Mixer::kMaxVoices);
  std::vector<float> out(2 * 500);
  mixer.Mix(out.data(), 500);
  for (float s : out) {
    ASSERT_TRUE(std::isfinite(s));
    ASSERT_LT(std::abs(s), 1.0f);
  }
  EXPECT_GT(out[0], 0.99f);

  engine::Mixer clean(kRate);
  clean.AddSound("poisoned", poisoned);
  clean.Play("poisoned");
  clean.Mix(out.data(), 500);
  for (float s : out) ASSERT_TRUE(std::isfinite(s));
  // Index 20 is the left sample of frame 10, the NaN, and index 40 that of frame 20, the infinity.
  // Both become silence; the infinity isn't bent to near full scale.
  EXPECT_EQ(out[20], 0.0f);
  EXPECT_EQ(out[40], 0.0f);

  // The limiter leaves quiet samples alone and bends loud ones smoothly.
  EXPECT_EQ(engine::Limit(0.5f), 0.5f);
  EXPECT_EQ(engine::Limit(-0.8f), -0.8f);
  EXPECT_LT(engine::Limit(0.9f), 0.9f);
  EXPECT_GT(engine::Limit(0.9f), engine::Limit(0.85f));
  // A curve that only approaches 1 could still round to 1.0f for a huge input, so the strict bound
  // is tested far out.
  EXPECT_LT(engine::Limit(1e30f), 1.0f);
  EXPECT_GT(engine::Limit(-1e30f), -1.0f);
}

TEST(WavFileTest, HeaderAndSamplesAreLittleEndianSixteenBitStereo) {
  const std::vector<float> samples = {0.0f, 1.0f, -1.0f,
                                      0.5f, 2.0f, std::numeric_limits<float>::quiet_NaN()};
  const std::vector<std::uint8_t> wav = engine::EncodeWav(samples, kRate);
  // Six samples of 2 bytes follow the 44-byte header. This is an ASSERT because the reads below
  // use fixed offsets.
  ASSERT_EQ(wav.size(), 44u + 12u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
  // Putting the values together byte by byte tests the file's order whatever the byte order of the
  // machine.
  auto u32 = [&](size_t at) {
    return static_cast<std::uint32_t>(wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 |
                                      wav[at + 3] << 24);
  };
  auto i16 = [&](size_t at) { return static_cast<std::int16_t>(wav[at] | wav[at + 1] << 8); };
  // The RIFF size leaves out its own 8-byte chunk header: 56 - 8 = 48.
  EXPECT_EQ(u32(4), 36u + 12u);
  EXPECT_EQ(i16(22), 2);  // channels
  EXPECT_EQ(u32(24), static_cast<std::uint32_t>(kRate));
  EXPECT_EQ(u32(40), 12u);
  EXPECT_EQ(i16(44), 0);
  EXPECT_EQ(i16(46), 32767);
  EXPECT_EQ(i16(48), -32767);
  // 0.5 x 32767 = 16383.5, rounded up rather than cut off.
  EXPECT_EQ(i16(50), 16384);
  EXPECT_EQ(i16(52), 32767);  // beyond full scale: clamped
  EXPECT_EQ(i16(54), 0);      // not a number: silence
}

}  // namespace
