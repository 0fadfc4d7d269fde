#pragma once
// StepByStepScenario: plays its steps one after another. The sequence moves on only when the
// current step calls Done: a step that breaks off or never completes holds it there for good.
// The cursor is never rewound: once the steps have run out, every later start ends at once
// (IsPlaying cleared, ScenarioEnd fired again). An entry of `steps` that is null or destroyed
// when the cursor reaches it is reported once and passed over.

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/scenario/missing_step_report.h"
#include "game/scenario/scenario_step.h"
#include "game/scenario/scenario_trigger.h"

class StepByStepScenario : public engine::Behaviour {
 public:
  /// Fired when the sequence has run out of steps.
  engine::Event<> ScenarioEnd;
  /// Authored: each one starts the sequence.
  std::vector<engine::Ref<ScenarioEngine::ScenarioTrigger>> triggers;
  /// Authored, in play order.
  std::vector<engine::Ref<ScenarioEngine::ScenarioStep>> steps;

  bool IsPlaying() const { return isPlaying; }
  /// The step under the cursor: none before the first start and after the end.
  ScenarioEngine::ScenarioStep* CurrentStep() const { return current_.Get(); }

  /// Starts the sequence, as a trigger does. A start while playing plays the next step at once,
  /// beside the current one.
  void Run();

  void Awake() override;
  void OnDestroy() override;

 private:
  void StartSequence();
  void Advance();

  bool isPlaying = false;
  // The cursor: the index of the next step, and the step it stands on.
  std::size_t next_ = 0;
  engine::Ref<ScenarioEngine::ScenarioStep> current_;
  ScenarioEngine::MissingStepReport missing_;
};
