#pragma once
// HeldStep: a scenario step that completes only when released, for lobby and level scenarios
// in tests. Registered once as "Tests.LevelFlow.HeldStep" (module "Tests.LevelFlow").

#include "game/scenario/scenario_step.h"

namespace level_flow_test {

class HeldStep : public ScenarioEngine::ScenarioStep {
 public:
  int plays = 0;
  /// Completes the step.
  void Release() { Done(); }

 protected:
  void PlayInternal() override { ++plays; }
  void StopImmediatelyInternal() override {}
};

void RegisterHeldStep();

}  // namespace level_flow_test
