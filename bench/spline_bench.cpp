// Spline costs: projecting a point onto a 100-point spline, and evaluating it by percent.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/spline/spline.h"

namespace {

// A winding 100-point path about 300 units long, like a level's walk through a set.
std::vector<engine::Vec3> WindingPath() {
  // z grows by 3 per point, from 0 to 297, so the path never doubles back along z while x swings
  // up to 8 to either side and y up to 1.5.
  std::vector<engine::Vec3> points;
  for (int i = 0; i < 100; ++i) {
    const float t = static_cast<float>(i);
    points.push_back({8.0f * std::sin(t * 0.35f), 1.5f * std::sin(t * 0.9f), 3.0f * t});
  }
  return points;
}

// The fixed seed repeats the same points on every run, so timings stay comparable. Braces evaluate
// left to right, which fixes the order of the draws. z reaches from -10 to 310, past both ends of
// the path, so some queries lie beyond its first or last point.
std::vector<engine::Vec3> QueryPoints(int count) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> side(-15.0f, 15.0f), along(-10.0f, 310.0f);
  std::vector<engine::Vec3> out;
  for (int i = 0; i < count; ++i) out.push_back({side(random), side(random) * 0.2f, along(random)});
  return out;
}

void BM_ProjectOnto100PointSpline(benchmark::State& state) {
  engine::Engine engine;
  auto& spline = engine.CreateObject("path").AddComponent<engine::Spline>();
  spline.SetPoints(WindingPath());
  const std::vector<engine::Vec3> queries = QueryPoints(1024);
  size_t i = 0;
  for (auto _ : state) {
    // The mask works as a wrap because 1024 is a power of two: query 1024 uses point 0 again.
    // Changing the count means changing the mask.
    engine::SplineSample s = spline.Project(queries[i++ & 1023]);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProjectOnto100PointSpline)->Unit(benchmark::kNanosecond);

void BM_EvaluateOn100PointSpline(benchmark::State& state) {
  engine::Engine engine;
  auto& spline = engine.CreateObject("path").AddComponent<engine::Spline>();
  spline.SetPoints(WindingPath());
  float percent = 0.0f;
  for (auto _ : state) {
    percent += 0.000613f;
    // Subtracting 1 keeps the remainder: after 1632 steps percent is about 1.0004 and becomes
    // 0.0004, so the next pass samples slightly different places.
    if (percent > 1.0f) percent -= 1.0f;
    engine::SplineSample s = spline.Evaluate(percent);
    benchmark::DoNotOptimize(s);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateOn100PointSpline)->Unit(benchmark::kNanosecond);

}  // namespace
