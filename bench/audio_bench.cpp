// Sound costs: mixing one frame (1/60 s at 48 kHz, 800 stereo frames) of the demo game's sound
// with its music loop and a number of effect voices sounding at once, and rendering the whole
// sound bank from its descriptions (what starting the game costs).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "app/game_sound.h"
#include "engine/audio/sound_bank.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SIGHTLINE_SOURCE_DIR) / "content";

void BM_MixFrame(benchmark::State& state) {
  app::GameSound sound(kContent);
  engine::Mixer& mixer = sound.Mixer();
  mixer.PlayMusic("music_harbour");
  const char* effects[] = {"shot_default", "hit", "enemy_death", "blast", "coins"};
  const int voices = static_cast<int>(state.range(0));
  std::vector<float> out(2 * app::GameSound::kSampleRate / 60);
  const int frames = app::GameSound::kSampleRate / 60;
  for (auto _ : state) {
    // Keep `voices` sounding: start new ones as old ones end.
    for (int i = mixer.Voices(); i < voices; ++i) mixer.Play(effects[i % 5]);
    mixer.Mix(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixFrame)
    ->Arg(0)
    ->Arg(4)
    ->Arg(engine::Mixer::kMaxVoices)
    ->Unit(benchmark::kMicrosecond);

void BM_RenderSoundBank(benchmark::State& state) {
  for (auto _ : state) {
    engine::Mixer mixer(app::GameSound::kSampleRate);
    benchmark::DoNotOptimize(engine::LoadSoundBank(kContent / "audio", mixer).size());
  }
}
BENCHMARK(BM_RenderSoundBank)->Unit(benchmark::kMillisecond);

}  // namespace
