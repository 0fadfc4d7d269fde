/*
 * Invokes the authored list first and completes the step afterwards.
 */
#include "game/scenario/run_method_step.h"

namespace CustomScenarioSteps {

void RunMethodStep::PlayInternal() {
  action.Invoke();
  Done();
}

}  // namespace CustomScenarioSteps
