/*
 * Starts the internal steps in one pass and joins their handles into one; stopping walks the same
 * list.
 */
#include "game/scenario/composite_parallel_scenario_step.h"

namespace ScenarioEngine {

engine::Task CompositeParallelScenarioStep::PlayInternal() {
  // Holds the runs of live steps only: a list of three with one null entry waits on two.
  std::vector<engine::Task> runs;
  runs.reserve(internalSteps.size());
  for (size_t i = 0; i < internalSteps.size(); ++i)
    if (AsyncScenarioStep* step = missing_.Get(internalSteps, i, *this, "internalSteps"))
      runs.push_back(step->Play());
  return engine::WhenAll(runs);
}

void CompositeParallelScenarioStep::StopImmediatelyInternal() {
  for (size_t i = 0; i < internalSteps.size(); ++i)
    if (AsyncScenarioStep* step = missing_.Get(internalSteps, i, *this, "internalSteps"))
      step->StopImmediately();
}

}  // namespace ScenarioEngine
