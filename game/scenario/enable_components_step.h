#pragma once
// EnableComponentsStep: switches authored components on or off, in list order, and completes at
// once. Empty entries are skipped. Stopping does nothing.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/scenario/scenario_step.h"

namespace CustomScenarioSteps {

class EnableComponentsStep : public ScenarioEngine::ScenarioStep {
 public:
  /// Authored: the components to switch.
  std::vector<engine::Ref<engine::Behaviour>> targets;
  /// Authored: the enabled flag to give them.
  bool enabledValue = true;

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override {}
};

}  // namespace CustomScenarioSteps
