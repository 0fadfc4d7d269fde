/*
 * Connects triggers to a step: Awake subscribes Run to each live trigger, OnDestroy takes the
 * subscriptions back, and a firing leads through Run to RunStep, which awaits the step.
 */
#include "game/scenario/base_scenario.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace ScenarioEngine {

void BaseScenario::Awake() {
  for (const auto& trigger : triggers)
    if (trigger) trigger->OnScenarioTriggered.Subscribe(this, &BaseScenario::Run);
}

void BaseScenario::OnDestroy() {
  for (const auto& trigger : triggers)
    if (trigger) trigger->OnScenarioTriggered.Unsubscribe(this, &BaseScenario::Run);
}

void BaseScenario::Run() {
  isPlaying = true;
  RunStep();  // the run keeps itself alive until its step's handle completes
}

engine::Task BaseScenario::RunStep() {
  // Held weakly, as the scenario may be destroyed while the step is awaited.
  const engine::Ref<BaseScenario> self(this);
  std::string failure;
  bool failed = false;
  // Run drops the returned task, so a failure has to be caught and logged here to be seen.
  try {
    co_await step->Play();
  } catch (const std::exception& e) {
    failed = true;
    failure = e.what();
  } catch (...) {
    failed = true;
    failure = "Unknown failure in the scenario's step";
  }
  BaseScenario* scenario = self.Get();
  if (failed) {
    engine::Log::Error(failure, scenario);
    co_return;
  }
  if (scenario != nullptr) scenario->isPlaying = false;
}

}  // namespace ScenarioEngine
