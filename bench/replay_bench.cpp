// Record and replay of a whole headless run: the demo game's catalogue (or the test content's,
// without a main scene under content/) played once by the autoplay bot at full skill while it is
// recorded, then replayed from the recording, each from a fresh save in memory.
//
//   BM_RecordedRun   one iteration plays and records the run; "recording_bytes" is the size of
//                    the recording's text, "x_realtime" game seconds per wall-clock second.
//   BM_Replay        one iteration reads the recording's text and replays it (no bot looks);
//                    "x_realtime" as above.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/content_digest.h"
#include "app/content_validation.h"
#include "app/main_scene.h"
#include "app/recording_reader.h"
#include "app/recording_writer.h"
#include "app/register_all_types.h"
#include "app/run_session.h"
#include "bench/bot_run_settings.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/storage/memory_key_value_store.h"

namespace {

using bench_support::BotRunSettings;
using bench_support::ContentRoot;

// Plays the bot's run, recorded; returns the recording's text and the game seconds played.
std::string Record(double& seconds) {
  engine::Services::SetStore(std::make_shared<engine::MemoryKeyValueStore>());
  std::ostringstream text;
  app::RecordingWriter writer(text);
  app::RunSession::Settings settings = BotRunSettings();
  settings.record = &writer;
  app::RunSession session(settings, [](const app::TranscriptEntry&) {});
  app::RecordingHeader header;
  header.skill = settings.bot.skill;
  header.consent = settings.bot.consent;
  header.autoplay = true;
  header.levels = session.LevelTarget();
  header.content = app::DigestContent(ContentRoot());
  writer.Begin(header);
  session.Play();
  writer.End();
  seconds = session.Runner().Seconds();
  engine::Services::Reset();
  return text.str();
}

void Prepare() {
  app::RegisterAllTypes();
  app::UseContentFolder(ContentRoot());
}

void BM_RecordedRun(benchmark::State& state) {
  Prepare();
  engine::CapturingLogSink quiet;
  double seconds = 0;
  double played = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = Record(seconds).size();
    played += seconds;
  }
  state.counters["recording_bytes"] = static_cast<double>(bytes);
  state.counters["x_realtime"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordedRun)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Replay(benchmark::State& state) {
  Prepare();
  engine::CapturingLogSink quiet;
  double seconds = 0;
  const std::string text = Record(seconds);
  double played = 0;
  for (auto _ : state) {
    const auto recording = std::make_shared<const app::Recording>(app::ReadRecording(text));
    engine::Services::SetStore(std::make_shared<engine::MemoryKeyValueStore>());
    app::RunSession::Settings settings = BotRunSettings();
    settings.replay = recording;
    settings.levels = recording->header.levels;
    app::RunSession session(settings, [](const app::TranscriptEntry&) {});
    session.Play();
    played += session.Runner().Seconds();
    engine::Services::Reset();
  }
  state.counters["x_realtime"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Replay)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
