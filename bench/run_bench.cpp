// A whole headless run as `sightline run --autoplay` plays it: the main scene and every level of
// its catalogue once, the autoplay bot looking before every frame of 1/60 s and the run observer
// after it, scene reloads between the levels included.
//
//   BM_WholeRun          one iteration plays the run from a fresh save; "x_realtime" is game
//                        seconds played per second of wall-clock time (the goal is 1,000 and
//                        more on one core). /0 keeps the store and analytics in memory, /1 in
//                        the files of a temporary data folder, as the program does (every coin
//                        and level change saves the document to the disk at once).
//   BM_FightFrame        the frames of the same run during which a level is being fought (its
//                        level_start sent, enemies left): "median_us" and "p99_us" are the cost
//                        of one frame's engine step (all game logic and physics), "all_*" the
//                        same with the bot's look and the observer.
//
// The content is `content/` when it has a main scene, else the test content of tests/app.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay_bot.h"
#include "app/content_validation.h"
#include "app/headless_runner.h"
#include "app/main_scene.h"
#include "app/register_all_types.h"
#include "app/run_observer.h"
#include "app/run_session.h"
#include "bench/bot_run_settings.h"
#include "engine/core/log.h"
#include "engine/services/file_analytics_service.h"
#include "engine/services/services.h"
#include "engine/storage/file_key_value_store.h"
#include "engine/storage/memory_key_value_store.h"

namespace {

using bench_support::BotRunSettings;
using bench_support::ContentRoot;

using Clock = std::chrono::steady_clock;

void Prepare() {
  app::RegisterAllTypes();
  app::UseContentFolder(ContentRoot());
}

// A fresh save for every run: in memory, or in the files of a new temporary folder.
class SaveData {
 public:
  explicit SaveData(bool files) {
    if (!files) {
      engine::Services::SetStore(std::make_shared<engine::MemoryKeyValueStore>());
      return;
    }
    folder_ = std::filesystem::temp_directory_path() /
              ("sightline-run-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    engine::Services::SetStore(std::make_shared<engine::FileKeyValueStore>(folder_));
    engine::Services::SetAnalytics(std::make_shared<engine::FileAnalyticsService>(
        folder_ / engine::FileAnalyticsService::kFileName));
  }
  ~SaveData() {
    engine::Services::Reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path folder_;
};

void BM_WholeRun(benchmark::State& state) {
  Prepare();
  engine::CapturingLogSink quiet;
  double gameSeconds = 0;
  long long frames = 0;
  for (auto _ : state) {
    SaveData save(state.range(0) != 0);
    app::RunSession session(BotRunSettings(), {});
    if (session.Play() != app::RunSession::End::Levels) state.SkipWithError("the run got stuck");
    gameSeconds += session.Runner().Seconds();
    frames += session.Runner().Frames();
  }
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
  return values[index];
}

void BM_FightFrame(benchmark::State& state) {
  Prepare();
  engine::CapturingLogSink quiet;
  std::vector<double> step, all;
  for (auto _ : state) {
    SaveData save(false);
    const app::RunSession::Settings settings = BotRunSettings();
    // The session's own loop, taken apart to time its pieces.
    app::RunObserver observer({});
    app::HeadlessRunner runner(settings.mainScene);
    app::AutoplayBot bot(runner.GetEngine(), settings.bot);
    observer.AfterFrame(runner.GetEngine(), runner.SceneLoads());
    const int target = app::RunSession::CatalogueSize(runner.GetEngine().GetActiveScene());
    while (observer.LevelEnds() < target && runner.Seconds() < 3600) {
      const app::RunObserver::Progress before = observer.CurrentProgress();
      const bool fight = before.playing && before.enemiesLeft > 0;
      const Clock::time_point t0 = Clock::now();
      bot.Look(runner.SceneLoads());
      const Clock::time_point t1 = Clock::now();
      runner.Step();
      const Clock::time_point t2 = Clock::now();
      observer.AfterFrame(runner.GetEngine(), runner.SceneLoads());
      const Clock::time_point t3 = Clock::now();
      if (!fight) continue;
      step.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
      all.push_back(std::chrono::duration<double, std::micro>(t3 - t0).count());
    }
  }
  state.counters["fight_frames"] =
      benchmark::Counter(static_cast<double>(step.size()), benchmark::Counter::kAvgIterations);
  state.counters["median_us"] = Percentile(step, 0.5);
  state.counters["p99_us"] = Percentile(step, 0.99);
  state.counters["all_median_us"] = Percentile(all, 0.5);
  state.counters["all_p99_us"] = Percentile(all, 0.99);
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMillisecond);

}  // namespace
