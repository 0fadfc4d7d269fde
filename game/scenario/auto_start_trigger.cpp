/*
 * Fires in Start rather than Awake, where BaseScenario subscribes to its triggers.
 */
#include "game/scenario/auto_start_trigger.h"

namespace CustomScenarioTriggers {

void AutoStartTrigger::Start() {
  ManualTrigger();
}

}  // namespace CustomScenarioTriggers
