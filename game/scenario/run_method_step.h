#pragma once
// RunMethodStep: calls an authored callback list and completes at once. The list reaches only
// methods registered as callable; a content file naming another method does not load (the error
// names the file and the entry), and an entry added by code that names one is logged and
// skipped. Stopping does nothing.

#include "engine/core/callback_list.h"
#include "game/scenario/scenario_step.h"

namespace CustomScenarioSteps {

class RunMethodStep : public ScenarioEngine::ScenarioStep {
 public:
  /// Authored: the listeners to call.
  engine::CallbackList action;

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override {}
};

}  // namespace CustomScenarioSteps
