// A sequence of steps that all complete inside their Play, started by an auto-start trigger at
// its first frame: the whole sequence runs inside one frame of the loop.

#include <benchmark/benchmark.h>

#include <mutex>
#include <vector>

#include "app/validation/register_all_types.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/engine.h"
#include "game/injection/injector.h"
#include "game/scenario/auto_start_trigger.h"
#include "game/scenario/scenario_step.h"
#include "game/scenario/step_by_step_scenario.h"

namespace {

class InstantStep : public ScenarioEngine::ScenarioStep {
 public:
  int plays = 0;

 protected:
  void PlayInternal() override {
    ++plays;
    Done();
  }
  void StopImmediatelyInternal() override {}
};

void Register() {
  static std::once_flag once;
  std::call_once(once, [] {
    app::RegisterAllTypes();
    auto& reg = engine::TypeRegistry::Global();
    reg.SetModule("Bench.Scenario");
    reg.Component<InstantStep>("Bench.InstantStep").Base<ScenarioEngine::ScenarioStep>();
  });
}

void BM_SequenceOfInstantStepsThroughTheFrameLoop(benchmark::State& state) {
  Register();
  kantrel::Injector::ResetForTesting();
  engine::Engine engine;
  std::vector<InstantStep*> steps;
  for (int64_t i = 0; i < state.range(0); ++i)
    steps.push_back(&engine.CreateObject("step").AddComponent<InstantStep>());
  engine.Step(1.0f / 60.0f);
  int ends = 0;
  for (auto _ : state) {
    // A fresh sequence each time: a sequence's cursor is never rewound.
    state.PauseTiming();
    engine::SceneObject& object = engine.CreateObject("sequence");
    object.SetActive(false);
    auto& trigger = object.AddComponent<CustomScenarioTriggers::AutoStartTrigger>();
    auto& sequence = object.AddComponent<StepByStepScenario>();
    sequence.triggers.emplace_back(&trigger);
    for (InstantStep* s : steps) sequence.steps.emplace_back(s);
    sequence.ScenarioEnd.Subscribe([&ends] { ++ends; });
    object.SetActive(true);
    state.ResumeTiming();

    engine.Step(1.0f / 60.0f);  // the trigger's first frame runs the whole sequence

    state.PauseTiming();
    engine.DestroyImmediate(&object);
    state.ResumeTiming();
  }
  if (ends != static_cast<int>(state.iterations())) state.SkipWithError("a sequence did not end");
  state.counters["per_step"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequenceOfInstantStepsThroughTheFrameLoop)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
