#include "game/scenario/abortable_scenario_step.h"

namespace CustomScenarioSteps {

void AbortableScenarioStep::Inject(std::shared_ptr<LevelCompletionHandler> handler) {
  if (listening_ && handler == levelCompletionHandler) return;
  StopListening();
  levelCompletionHandler = std::move(handler);
  // An unbound handler has been logged by the container; there is nothing to listen to.
  if (levelCompletionHandler == nullptr) return;
  levelCompletionHandler->OnLevelFinished.Subscribe(this, &AbortableScenarioStep::OnLevelFinished);
  listening_ = true;
}

void AbortableScenarioStep::Abort() {
  StopListening();
  OnAbortRequest(false);
}

void AbortableScenarioStep::OnLevelFinished(LevelCompletionHandler::LevelFinishResult result) {
  StopListening();
  // The level is over: the step stops as its abort says, but a step that ends itself on the
  // abort must not advance its sequence (which could play the level's win after a loss).
  CutCompletion();
  OnAbortRequest(result.Win);
}

void AbortableScenarioStep::StopListening() {
  if (listening_ && levelCompletionHandler != nullptr)
    levelCompletionHandler->OnLevelFinished.Unsubscribe(this,
                                                        &AbortableScenarioStep::OnLevelFinished);
  listening_ = false;
}

}  // namespace CustomScenarioSteps
