#pragma once
// CompositeParallelScenarioStep: plays its internal timed steps side by side; its run ends when
// every one of theirs has ended, and fails if any of them failed. Without internal steps it
// ends at once. An entry of `internalSteps` that is null or destroyed is reported once and
// skipped.

#include <vector>

#include "engine/core/ref.h"
#include "game/scenario/async_scenario_step.h"
#include "game/scenario/missing_step_report.h"

namespace ScenarioEngine {

class CompositeParallelScenarioStep : public AsyncScenarioStep {
 public:
  /// Authored, started in list order.
  std::vector<engine::Ref<AsyncScenarioStep>> internalSteps;

 protected:
  engine::Task PlayInternal() override;
  /// Stops the internal steps that are still playing, in list order.
  void StopImmediatelyInternal() override;

 private:
  MissingStepReport missing_;
};

}  // namespace ScenarioEngine
