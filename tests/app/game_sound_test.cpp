// The demo game's sound, made offline while the autoplay bot plays its first level: every shot
// of the transcript is heard within a frame, the same seed gives the same samples, the sound
// switch off gives silence, no sample reaches full scale, and the run's transcript is the same
// with or without sound listening to it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/feedback/game_sound.h"
#include "app/session/main_scene.h"
#include "app/session/run_session.h"
#include "app/validation/content_validation.h"
#include "app/validation/register_all_types.h"
#include "engine/audio/sound_bank.h"
#include "engine/services/services.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/canvas.h"
#include "game/ui/settings_window.h"
#include "tests/support/demo_run_settings.h"

namespace game_sound_test {
namespace {

constexpr int kRate = app::GameSound::kSampleRate;
constexpr int kFrameSamples = kRate / 60;

std::filesystem::path Content() {
  return std::filesystem::path(SIGHTLINE_SOURCE_DIR) / "content";
}

struct Played {
  std::vector<app::TranscriptEntry> entries;
  std::vector<float> samples;
};

class GameSoundTest : public testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    engine::Services::Reset();
    ASSERT_TRUE(app::UseContentFolder(Content()).empty());
    saved_ = engine::Canvas::ScreenSize();
  }
  void TearDown() override {
    engine::Services::Reset();
    engine::Canvas::SetScreenSize(saved_);
  }

  // Plays level 1 with the bot (seed 1); with `withSound`, the game's sound listens and is mixed
  // frame by frame from the run's start.
  static Played Play(bool withSound, bool switchOn = true) {
    engine::Services::Reset();
    if (!switchOn) engine::Services::Store().SetInt(Framework::UI::SettingsWindow::SoundKey, 0);
    const app::RunSession::Settings settings = testing_support::BotRunSettings(Content(), 1);
    Played played;
    std::unique_ptr<app::GameSound> sound;
    std::unique_ptr<app::OfflineSound> recorder;
    if (withSound) {
      sound = std::make_unique<app::GameSound>(Content());
      recorder = std::make_unique<app::OfflineSound>(*sound);
    }
    app::RunSession session(settings, [&](const app::TranscriptEntry& entry) {
      played.entries.push_back(entry);
      if (sound != nullptr) sound->OnEntry(entry);
    });
    while (session.Step()) {
      if (recorder == nullptr) continue;
      sound->FollowSwitch();
      recorder->Advance(app::HeadlessRunner::kFrameSeconds);
    }
    if (recorder != nullptr) played.samples = recorder->Samples();
    return played;
  }

  engine::Vec2 saved_;
};

// The energy of the changes between samples (high frequencies: shots are sharp, the music is
// soft) in the frame-long window from sample `from` of the left channel.
double Sharpness(const std::vector<float>& stereo, long long from) {
  double sum = 0;
  for (long long i = std::max(1LL, from); i < from + kFrameSamples; ++i) {
    if (2 * i >= static_cast<long long>(stereo.size())) break;
    const double d = stereo[2 * i] - stereo[2 * (i - 1)];
    sum += d * d;
  }
  return sum;
}

TEST_F(GameSoundTest, EveryShotIsHeardWithinAFrameAndTheSoundIsTheSameEachTime) {
  const Played played = Play(true);
  ASSERT_FALSE(played.samples.empty());
  int shots = 0;
  for (const app::TranscriptEntry& entry : played.entries) {
    if (entry.event != "shot") continue;
    ++shots;
    const long long at = std::llround(entry.at * kRate);
    // The frame before the shot against the frame from the shot on (it starts with the next
    // frame's samples at the latest).
    const double before = Sharpness(played.samples, at - 2 * kFrameSamples);
    const double during =
        std::max(Sharpness(played.samples, at), Sharpness(played.samples, at + kFrameSamples / 2));
    EXPECT_GT(during, 4 * before + 1e-3) << "the shot at " << entry.at << " s";
  }
  EXPECT_GE(shots, 5);

  for (float s : played.samples) {
    ASSERT_TRUE(std::isfinite(s));
    ASSERT_LT(std::abs(s), 1.0f);
  }
  EXPECT_EQ(Play(true).samples, played.samples);
}

TEST_F(GameSoundTest, TheSwitchOffIsSilenceAndSoundChangesNothingInTheRun) {
  const Played off = Play(true, false);
  ASSERT_FALSE(off.samples.empty());
  for (float s : off.samples) ASSERT_EQ(s, 0.0f);

  const Played heard = Play(true);
  const Played silent = Play(false);
  ASSERT_EQ(heard.entries.size(), silent.entries.size());
  for (size_t i = 0; i < heard.entries.size(); ++i) {
    EXPECT_EQ(app::Transcript::JsonLine(heard.entries[i]),
              app::Transcript::JsonLine(silent.entries[i]));
  }
  // The switch is a store value: switched off, the run is still the same.
  ASSERT_EQ(off.entries.size(), silent.entries.size());
  for (size_t i = 0; i < off.entries.size(); ++i)
    EXPECT_EQ(app::Transcript::JsonLine(off.entries[i]),
              app::Transcript::JsonLine(silent.entries[i]));
}

// The harbour's boss level (level 4) played by the bot (seed 1), its sound mixed from the level's
// start; with `phaseSound`, the entries only feedback hears (a boss's phase ending) reach the
// sound too.
struct BossLevel {
  std::vector<app::TranscriptEntry> entries;
  std::vector<app::TranscriptEntry> phaseEnds;
  double levelStart = 0;
  std::vector<float> samples;
};

BossLevel PlayTheBossLevel(bool phaseSound) {
  engine::Services::Reset();
  const app::RunSession::Settings settings = testing_support::BotRunSettings(Content(), 4);
  BossLevel played;
  app::GameSound sound(Content());
  sound.SetLive(false);
  app::RunSession session(settings, [&](const app::TranscriptEntry& entry) {
    played.entries.push_back(entry);
    sound.OnEntry(entry);
  });
  session.SetFeedbackSink([&](const app::TranscriptEntry& entry) {
    played.phaseEnds.push_back(entry);
    if (phaseSound) sound.OnEntry(entry);
  });
  const std::optional<double> start = session.PlayUntilLevel(4);
  if (!start) return played;
  played.levelStart = *start;
  sound.SetLive(true);
  app::OfflineSound recorder(sound);
  while (session.Step()) recorder.Advance(app::HeadlessRunner::kFrameSeconds);
  played.samples = recorder.Samples();
  return played;
}

// A boss's phase ending sounds: the level's sound is the same as without that sound up to the
// first phase end and differs within a frame of it. The phase ends reach no transcript line, so
// the transcript is the same either way.
TEST_F(GameSoundTest, ABossPhaseEndingIsHeardAndWritesNoTranscriptLine) {
  const BossLevel heard = PlayTheBossLevel(true);
  const BossLevel unheard = PlayTheBossLevel(false);
  ASSERT_FALSE(heard.phaseEnds.empty()) << "no boss phase ended";
  ASSERT_EQ(heard.phaseEnds.size(), unheard.phaseEnds.size());
  for (const app::TranscriptEntry& end : heard.phaseEnds) {
    EXPECT_EQ(end.event, "boss_phase_end");
    EXPECT_NE(end.fields.value("enemy", std::string()), "");
  }
  for (const app::TranscriptEntry& entry : heard.entries) EXPECT_NE(entry.event, "boss_phase_end");
  ASSERT_EQ(heard.entries.size(), unheard.entries.size());
  for (size_t i = 0; i < heard.entries.size(); ++i)
    EXPECT_EQ(app::Transcript::JsonLine(heard.entries[i]),
              app::Transcript::JsonLine(unheard.entries[i]));

  ASSERT_EQ(heard.samples.size(), unheard.samples.size());
  const double first = heard.phaseEnds.front().at - heard.levelStart;
  ASSERT_GT(first, 0.0);
  const size_t from = static_cast<size_t>(std::llround(first * kRate)) * 2;
  ASSERT_LT(from + 4 * kFrameSamples, heard.samples.size());
  // Frames are mixed whole, so the sound starts with the frame after the one it was cued in.
  const size_t before = from - std::min(from, static_cast<size_t>(2 * kFrameSamples));
  for (size_t i = 0; i < before; ++i) ASSERT_EQ(heard.samples[i], unheard.samples[i]) << i;
  double difference = 0;
  for (size_t i = from; i < from + 4 * kFrameSamples; ++i)
    difference += std::abs(heard.samples[i] - unheard.samples[i]);
  EXPECT_GT(difference, 1.0);
  for (float s : heard.samples) {
    ASSERT_TRUE(std::isfinite(s));
    ASSERT_LT(std::abs(s), 1.0f);
  }
}

// The settings window's volumes scale the mix's own balance: full keeps it, half halves it,
// off silences that part, and the switch mutes whatever the volumes are.
TEST_F(GameSoundTest, TheStoresVolumesScaleTheMixersLevels) {
  app::GameSound sound(Content());
  const engine::Mixer& mixer = sound.Mixer();
  const float master = mixer.MasterVolume(), music = mixer.MusicVolume(),
              effects = mixer.EffectsVolume();
  ASSERT_GT(master * music * effects, 0.0f);
  engine::KeyValueStore& store = engine::Services::Store();
  sound.FollowSwitch();
  EXPECT_FLOAT_EQ(mixer.MasterVolume(), master);
  EXPECT_FLOAT_EQ(mixer.MusicVolume(), music);
  EXPECT_FLOAT_EQ(mixer.EffectsVolume(), effects);
  EXPECT_FALSE(mixer.Muted());
  store.SetInt("MasterVolume", 50);
  store.SetInt("MusicVolume", 0);
  store.SetInt("EffectsVolume", 75);
  store.SetInt(Framework::UI::SettingsWindow::SoundKey, 0);
  sound.FollowSwitch();
  EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.5f * master);
  EXPECT_FLOAT_EQ(mixer.MusicVolume(), 0.0f);
  EXPECT_FLOAT_EQ(mixer.EffectsVolume(), 0.75f * effects);
  EXPECT_TRUE(mixer.Muted());
  // Back to full: the balance is the mix's own again, not a product of earlier calls.
  for (const char* key : {"MasterVolume", "MusicVolume", "EffectsVolume"}) store.SetInt(key, 100);
  sound.FollowSwitch();
  EXPECT_FLOAT_EQ(mixer.MasterVolume(), master);
  EXPECT_FLOAT_EQ(mixer.MusicVolume(), music);
}

TEST_F(GameSoundTest, EveryCuedSoundIsInTheBankAndTheBankReadsWithoutErrors) {
  engine::Mixer mixer(kRate);
  EXPECT_TRUE(engine::LoadSoundBank(app::SoundBankFolder(Content()), mixer).empty());
  const nlohmann::json cues = nlohmann::json::parse(std::ifstream(app::SoundCuesFile(Content())));
  for (const auto& cue : cues["cues"]) EXPECT_TRUE(mixer.HasSound(cue["sound"])) << cue.dump();
  for (const auto& music : cues["music"])
    EXPECT_TRUE(mixer.HasSound(music["sound"])) << music.dump();
}

TEST(SoundCuesTest, ShotsSoundLikeTheEquippedAbilityAndKillSwitchesBlast) {
  // One-sample sounds of distinct levels: a frame mixed after each entry tells what played.
  engine::Mixer mixer(kRate);
  const std::vector<std::pair<const char*, float>> levels = {
      {"shot_default", 0.01f}, {"shot_burn", 0.02f}, {"hit", 0.04f}, {"blast", 0.08f},
      {"coins", 0.16f},        {"win", 0.32f},       {"lose", 0.64f}};
  for (const auto& [name, level] : levels) mixer.AddSound(name, {level});
  mixer.AddSound("music_harbour", {0.0f});
  mixer.SetMasterVolume(1);
  mixer.SetEffectsVolume(1);
  app::SoundCues cues = app::SoundCues::Load(app::SoundCuesFile(Content()));
  auto heard = [&](const char* event, nlohmann::ordered_json fields, bool live = true) {
    app::TranscriptEntry e;
    e.event = event;
    e.fields = std::move(fields);
    cues.OnEntry(e, mixer, live);
    float out[2] = {};
    mixer.Mix(out, 1);
    return out[0];
  };
  EXPECT_EQ(heard("level_start", {{"level_name", "Quay"}}), 0.0f);
  EXPECT_EQ(mixer.Music(), "music_harbour");
  EXPECT_FLOAT_EQ(heard("shot", {{"target", "Quay/Guard 1/Head"}}), 0.01f);
  EXPECT_EQ(heard("equip", {{"ability", "Burn"}}), 0.0f);  // no "click" in this bank
  EXPECT_EQ(cues.Ability(), "Burn");
  EXPECT_FLOAT_EQ(heard("shot", {}), 0.02f);
  // Not live: nothing plays, but the ability follows the run.
  EXPECT_EQ(heard("equip", {{"ability", "Default"}}, false), 0.0f);
  EXPECT_FLOAT_EQ(heard("shot", {}), 0.01f);
  EXPECT_FLOAT_EQ(heard("hit", {{"target", "Quay/Guard 1/Head"}}), 0.04f);
  EXPECT_FLOAT_EQ(heard("hit", {{"target", "Yard/Barrel squad/KillSwitch"}}), 0.08f);
  EXPECT_EQ(heard("coins", {{"coins", 0}, {"change", -100}}), 0.0f);
  EXPECT_FLOAT_EQ(heard("coins", {{"coins", 100}, {"change", 100}}), 0.16f);
  EXPECT_FLOAT_EQ(heard("level_finish", {{"result", "win"}}), 0.32f);
  EXPECT_FLOAT_EQ(heard("level_finish", {{"result", "lose"}}), 0.64f);
}

}  // namespace
}  // namespace game_sound_test
