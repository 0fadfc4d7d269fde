#include "game/scenario/composite_parallel_scenario_step.h"

namespace ScenarioEngine {

engine::Task CompositeParallelScenarioStep::PlayInternal() {
  std::vector<engine::Task> runs;
  runs.reserve(internalSteps.size());
  for (const auto& step : internalSteps) runs.push_back(step->Play());
  return engine::WhenAll(runs);
}

void CompositeParallelScenarioStep::StopImmediatelyInternal() {
  for (const auto& step : internalSteps) step->StopImmediately();
}

}  // namespace ScenarioEngine
