// Tween costs: a frame with many concurrent tweens (floats through getter/setter pairs, local
// positions of transforms, two-step sequences). The per_tween counter is the time one tween
// costs in one frame (printed with an SI prefix: 20n = 20 ns).

#include <benchmark/benchmark.h>

#include <mutex>
#include <vector>

#include "app/validation/register_all_types.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace {

namespace tw = engine::tween;
// One step of 1/60 s, so a tween leg of 1 second spans about 60 measured steps.
constexpr float kFrame = 1.0f / 60.0f;

void Register() {
  // Each benchmark calls this, and the library may run a benchmark function several times while it
  // settles on an iteration count. The flag lets the registration run on the first call only.
  static std::once_flag once;
  std::call_once(once, [] { app::RegisterAllTypes(); });
}

// The counter holds tweens times iterations; kIsRate divides that by the measured time and kInvert
// turns the rate into seconds per tween. With 1000 tweens and 500 iterations in 0.01 s, 500000 /
// 0.01 is 5e7 per second, which inverts to 2e-8 s, printed as 20n.
void Report(benchmark::State& state, int64_t tweens) {
  state.counters["per_tween"] =
      benchmark::Counter(static_cast<double>(tweens) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FloatTweens(benchmark::State& state) {
  Register();
  engine::Engine engine;
  const auto count = state.range(0);
  // Sized once and never grown afterwards: the getters and setters below keep raw pointers to the
  // elements, which a reallocation would leave dangling.
  std::vector<float> values(static_cast<size_t>(count), 0.0f);
  for (auto& v : values) {
    float* p = &v;
    // Endless back-and-forth loops keep every tween running for the whole measurement.
    tw::To([p] { return *p; }, [p](const float& x) { *p = x; }, 1.0f, 1.0f)
        .SetLoops(-1, tw::LoopType::Yoyo);
  }
  // One step before the timed loop, so that work done only in the first frame of new tweens stays
  // out of the result.
  engine.Step(kFrame);
  for (auto _ : state) engine.Step(kFrame);
  benchmark::DoNotOptimize(values.data());
  Report(state, count);
}
BENCHMARK(BM_FloatTweens)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_LocalMoveTweens(benchmark::State& state) {
  Register();
  engine::Engine engine;
  const auto count = state.range(0);
  for (int64_t i = 0; i < count; ++i) {
    auto& object = engine.CreateObject("mover");
    // Each tween gets its own object, so no two of them write the same transform.
    tw::LocalMove(object.GetTransform(), engine::Vec3(1, 2, 3), 1.0f)
        .SetLoops(-1, tw::LoopType::Yoyo);
  }
  engine.Step(kFrame);
  for (auto _ : state) engine.Step(kFrame);
  Report(state, count);
}
BENCHMARK(BM_LocalMoveTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_LinkedRotateTweens(benchmark::State& state) {
  Register();
  engine::Engine engine;
  const auto count = state.range(0);
  for (int64_t i = 0; i < count; ++i) {
    auto& object = engine.CreateObject("turner");
    // Two full turns about y in 2 seconds, an average of 360 degrees per second. Restart begins
    // each loop from the start again instead of running backwards.
    tw::Rotate(object.GetTransform(), engine::Vec3(0, 720, 0), 2.0f, tw::RotateMode::FastBeyond360)
        .SetLoops(-1, tw::LoopType::Restart)
        .SetLink(object);
  }
  engine.Step(kFrame);
  for (auto _ : state) engine.Step(kFrame);
  Report(state, count);
}
BENCHMARK(BM_LinkedRotateTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TwoStepSequences(benchmark::State& state) {
  Register();
  engine::Engine engine;
  const auto count = state.range(0);
  std::vector<float> values(static_cast<size_t>(count), 0.0f);
  for (auto& v : values) {
    float* p = &v;
    tw::Sequence s = tw::NewSequence();
    // Both steps drive the same float, one after the other: towards 1 in the first half second,
    // towards 2 in the next. The loop is set on the sequence, so one pass lasts 1 second, or about
    // 60 steps.
    s.Append(tw::To([p] { return *p; }, [p](const float& x) { *p = x; }, 1.0f, 0.5f))
        .Append(tw::To([p] { return *p; }, [p](const float& x) { *p = x; }, 2.0f, 0.5f))
        .SetLoops(-1, tw::LoopType::Yoyo);
  }
  engine.Step(kFrame);
  for (auto _ : state) engine.Step(kFrame);
  benchmark::DoNotOptimize(values.data());
  Report(state, count);  // per sequence of two tweens
}
BENCHMARK(BM_TwoStepSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
