// The first fight of the demo game's first level with its squad a hundred times over: the
// content is copied to a temporary folder and level 1's "First squad" gets 99 more copies of
// each of its guards, standing in rows behind the first ones, all in the squad's group (203
// enemies in the level in all). The autoplay bot plays the level at full skill as in a run.
//
//   BM_CrowdFightFrame   "median_us" and "p99_us" are the cost of one frame's engine step (all
//                        game logic and physics) in the frames during which the level is being
//                        fought (its level_start sent, enemies left), at most 60 game seconds of
//                        them; "all_*" the same with the bot's look and the observer.
//
// Nothing of the generated content is kept: the folder is made for the benchmark and removed.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot/autoplay_bot.h"
#include "app/observer/run_observer.h"
#include "app/session/headless_runner.h"
#include "app/session/main_scene.h"
#include "app/session/run_session.h"
#include "app/validation/content_validation.h"
#include "app/validation/register_all_types.h"
#include "bench/bot_run_settings.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/storage/memory_key_value_store.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr int kCopies = 100;
constexpr double kFightSeconds = 60;

Json* FindNamed(Json& node, const std::string& name) {
  if (node.is_object()) {
    if (node.value("name", "") == name && node.contains("children")) return &node;
    for (auto& [key, value] : node.items())
      if (Json* found = FindNamed(value, name)) return found;
  } else if (node.is_array()) {
    for (Json& value : node)
      if (Json* found = FindNamed(value, name)) return found;
  }
  return nullptr;
}

// Adds the copies of the squad's guards to level 1 of a copy of the demo content.
class CrowdContent {
 public:
  CrowdContent() {
    root_ = fs::temp_directory_path() / ("sightline-crowd-bench-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::copy(bench_support::ContentRoot(), root_, fs::copy_options::recursive);
    const fs::path level = root_ / "levels/harbour/1_quay.json";
    Json doc = Json::parse(std::ifstream(level));
    Json* squad = FindNamed(doc, "First squad");
    if (squad == nullptr) return;
    Json& children = (*squad)["children"];
    std::vector<Json> guards;
    Json* group = nullptr;
    for (Json& child : children) {
      if (child.value("template", "").find("enemies/") != std::string::npos)
        guards.push_back(child);
      if (!child.contains("components")) continue;
      for (Json& component : child["components"])
        if (component.value("type", "") == "Enemy.EnemyGroup") group = &component;
    }
    if (group == nullptr || guards.empty()) return;
    for (int copy = 1; copy < kCopies; ++copy)
      for (const Json& guard : guards) {
        Json extra = guard;
        const std::string suffix = " (" + std::to_string(copy) + ")";
        extra["name"] = guard.value("name", "Guard") + suffix;
        extra["id"] = guard.value("id", "guard") + "_" + std::to_string(copy);
        Json& position = extra["transform"]["position"];
        // Rows of ten, 2.5 units apart, behind the squad (away from the character's path).
        position[0] = position[0].get<float>() + 2.5f * static_cast<float>(copy % 10 - 5);
        position[2] = position[2].get<float>() + 2.5f * static_cast<float>(copy / 10 + 1);
        children.push_back(extra);
        (*group)["fields"]["group"].push_back(Json{{"ref", extra["id"]}});
      }
    std::ofstream(level) << doc.dump(1);
    ready_ = true;
  }
  ~CrowdContent() { fs::remove_all(root_); }
  CrowdContent(const CrowdContent&) = delete;
  CrowdContent& operator=(const CrowdContent&) = delete;

  bool Ready() const { return ready_; }
  const fs::path& Root() const { return root_; }

 private:
  fs::path root_;
  bool ready_ = false;
};

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
  return values[index];
}

void BM_CrowdFightFrame(benchmark::State& state) {
  const CrowdContent content;
  if (!content.Ready()) {
    state.SkipWithError("level 1 has no \"First squad\" with an enemy group");
    return;
  }
  app::RegisterAllTypes();
  app::UseContentFolder(content.Root());
  engine::CapturingLogSink quiet;
  std::vector<double> step, all;
  double enemies = 0;
  for (auto _ : state) {
    engine::Services::SetStore(std::make_shared<engine::MemoryKeyValueStore>());
    app::RunSession::Settings settings = bench_support::BotRunSettings();
    settings.mainScene = app::MainSceneFile(content.Root());
    app::RunObserver observer({});
    app::HeadlessRunner runner(settings.mainScene);
    app::AutoplayBot bot(runner.GetEngine(), settings.bot);
    observer.AfterFrame(runner.GetEngine(), runner.SceneLoads());
    double fought = 0;
    while (observer.LevelEnds() < 1 && runner.Seconds() < 600 && fought < kFightSeconds) {
      const app::RunObserver::Progress before = observer.CurrentProgress();
      const bool fight = before.playing && before.enemiesLeft > 0;
      if (fight) enemies = std::max(enemies, static_cast<double>(before.enemiesLeft));
      const Clock::time_point t0 = Clock::now();
      bot.Look(runner.SceneLoads());
      const Clock::time_point t1 = Clock::now();
      const double at = runner.Seconds();
      runner.Step();
      const Clock::time_point t2 = Clock::now();
      observer.AfterFrame(runner.GetEngine(), runner.SceneLoads());
      const Clock::time_point t3 = Clock::now();
      if (!fight) continue;
      fought += runner.Seconds() - at;
      step.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
      all.push_back(std::chrono::duration<double, std::micro>(t3 - t0).count());
    }
    engine::Services::Reset();
  }
  state.counters["enemies"] = enemies;
  state.counters["fight_frames"] =
      benchmark::Counter(static_cast<double>(step.size()), benchmark::Counter::kAvgIterations);
  state.counters["median_us"] = Percentile(step, 0.5);
  state.counters["p99_us"] = Percentile(step, 0.99);
  state.counters["all_median_us"] = Percentile(all, 0.5);
  state.counters["all_p99_us"] = Percentile(all, 0.99);
}
BENCHMARK(BM_CrowdFightFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
