#pragma once
// BaseScenario: runs one timed step whenever one of its triggers fires. A trigger that fires
// while a run is going starts another run of the same step at once. A run that fails is logged
// and leaves IsPlaying true.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/runtime/task.h"
#include "game/scenario/async_scenario_step.h"
#include "game/scenario/scenario_trigger.h"

namespace ScenarioEngine {

class BaseScenario : public engine::Behaviour {
 public:
  /// Authored: each one starts a run.
  std::vector<engine::Ref<ScenarioTrigger>> triggers;
  /// Authored: the step to run.
  engine::Ref<AsyncScenarioStep> step;

  bool IsPlaying() const { return isPlaying; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Run();
  engine::Task RunStep();

  bool isPlaying = false;
};

}  // namespace ScenarioEngine
