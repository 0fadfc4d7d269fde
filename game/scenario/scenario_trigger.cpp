/*
 * Passes a manual trigger on to the event's subscribers, such as a StepByStepScenario that lists
 * it.
 */
#include "game/scenario/scenario_trigger.h"

namespace ScenarioEngine {

void ScenarioTrigger::ManualTrigger() {
  OnScenarioTriggered.Raise();
}

}  // namespace ScenarioEngine
