#pragma once
// AbortableScenarioStep: a step that stops itself at the level end. From its injection on it
// listens to the level completion handler and turns the first report into one abort request
// (OnAbortRequest with the result's win flag); Abort() gives the same request with `win` false
// for authored wiring. After either, the step no longer listens. A step aborted by the level's
// end never completes again: its End and its callback are cut, so its sequence stays where it is.

#include <memory>

#include "game/level_flow/level_completion_handler.h"
#include "game/scenario/scenario_step.h"

namespace CustomScenarioSteps {

class AbortableScenarioStep : public ScenarioEngine::ScenarioStep {
 public:
  /// Stores the handler and listens to its reports. A step is injected several times per scene
  /// (at wake-up and once per injectable type it is); it listens once to the same handler.
  void Inject(std::shared_ptr<LevelCompletionHandler> handler);
  /// Stops listening, then requests an abort without a win.
  void Abort();

 protected:
  /// What an abort means for the concrete step.
  virtual void OnAbortRequest(bool win) = 0;

  std::shared_ptr<LevelCompletionHandler> levelCompletionHandler;

 private:
  void OnLevelFinished(LevelCompletionHandler::LevelFinishResult result);
  void StopListening();

  bool listening_ = false;
};

}  // namespace CustomScenarioSteps
