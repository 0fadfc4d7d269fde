/*
 * Walks the authored steps with a cursor, playing one and letting its completion callback ask for
 * the next. Triggers and Run enter through StartSequence, completions directly through Advance.
 */
#include "game/scenario/step_by_step_scenario.h"

void StepByStepScenario::Awake() {
  for (const auto& trigger : triggers)
    if (trigger) trigger->OnScenarioTriggered.Subscribe(this, &StepByStepScenario::StartSequence);
}

void StepByStepScenario::OnDestroy() {
  for (const auto& trigger : triggers)
    if (trigger) trigger->OnScenarioTriggered.Unsubscribe(this, &StepByStepScenario::StartSequence);
  current_.Reset();
}

void StepByStepScenario::Run() {
  StartSequence();
}

void StepByStepScenario::StartSequence() {
  isPlaying = true;
  Advance();
}

void StepByStepScenario::Advance() {
  while (next_ < steps.size()) {
    // The cursor moves on before Play, because a step may complete inside Play and re-enter
    // Advance, which would otherwise pick the same step again.
    ScenarioEngine::ScenarioStep* step = missing_.Get(steps, next_++, *this, "steps");
    if (step == nullptr) continue;
    current_ = step;
    // The callback holds the scenario weakly: a step that completes after the scenario is gone
    // advances nothing.
    const engine::Ref<StepByStepScenario> self(this);
    step->Play([self] {
      if (StepByStepScenario* scenario = self.Get()) scenario->Advance();
    });
    // The loop only passes over missing steps; after a played one, the next call comes from its
    // completion.
    return;
  }
  current_.Reset();
  isPlaying = false;
  ScenarioEnd.Raise();
}
