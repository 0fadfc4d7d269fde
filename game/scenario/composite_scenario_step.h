#pragma once
// CompositeScenarioStep: plays its child steps side by side and completes when all of them have
// ended. A child that breaks off stops its siblings; the composite then neither completes nor
// breaks, so whatever waits on it keeps waiting. Without children it never completes.
// An entry of `steps` that is null or destroyed is reported once and skipped: it is neither
// played, nor waited for, nor stopped.

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/scenario/abortable_scenario_step.h"
#include "game/scenario/missing_step_report.h"

namespace CustomScenarioSteps {

class CompositeScenarioStep : public AbortableScenarioStep {
 public:
  /// Authored: the children.
  std::vector<engine::Ref<ScenarioEngine::ScenarioStep>> steps;

 protected:
  void PlayInternal() override;
  /// Stops every child, in list order.
  void StopImmediatelyInternal() override;
  /// The same as StopImmediatelyInternal.
  void OnAbortRequest(bool win) override;

 private:
  void StepEnd(ScenarioEngine::ScenarioStep* child, engine::Subscription self);
  void StepBreak(ScenarioEngine::ScenarioStep* child);

  int playingCount = 0;
  int targetsPlayed = 0;
  // The children the current play started (the live entries of `steps`).
  int childrenInPlay_ = 0;
  ScenarioEngine::MissingStepReport missing_;
  // The break subscriptions of the current play, one per child, to remove them all at a break.
  std::vector<std::pair<engine::Ref<ScenarioEngine::ScenarioStep>, engine::Subscription>>
      breakSubs_;
};

}  // namespace CustomScenarioSteps
