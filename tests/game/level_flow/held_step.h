#pragma once
// HeldStep: a scenario step that completes only when released, for lobby and level scenarios
// in tests. Playing it calls its authored `onPlay` listeners (which may release it at once).
// Registered once as "Tests.LevelFlow.HeldStep" (module "Tests.LevelFlow").

#include "engine/core/callback_list.h"
#include "game/scenario/scenario_step.h"

namespace level_flow_test {

class HeldStep : public ScenarioEngine::ScenarioStep {
 public:
  int plays = 0;
  /// Authored: called at every play.
  engine::CallbackList onPlay;
  /// Completes the step.
  void Release() { Done(); }

 protected:
  void PlayInternal() override {
    ++plays;
    onPlay.Invoke();
  }
  void StopImmediatelyInternal() override {}
};

void RegisterHeldStep();

}  // namespace level_flow_test
