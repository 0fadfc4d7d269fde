#pragma once
// AutoStartTrigger: a trigger that fires on its own at its first frame.

#include "game/scenario/scenario_trigger.h"

namespace CustomScenarioTriggers {

class AutoStartTrigger : public ScenarioEngine::ScenarioTrigger {
 public:
  void Start() override;
};

}  // namespace CustomScenarioTriggers
