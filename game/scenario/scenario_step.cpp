#include "game/scenario/scenario_step.h"

#include <string>

#include "engine/core/log.h"

namespace ScenarioEngine {

void ScenarioStep::Play(std::function<void()> callback) {
  if (isPlaying_)
    engine::Log::Warning("Warning! You are trying to play " + GetName() +
                             " scenario but it is already playing. Errors may occur.",
                         this);
  onCompleted = std::move(callback);
  isPlaying_ = true;
  PlayInternal();
}

void ScenarioStep::StopImmediately() {
  StopImmediatelyInternal();
  isPlaying_ = false;
}

void ScenarioStep::Done() {
  isPlaying_ = false;
  if (completionCut_) return;
  // Call a copy: the callback may play this step again, which replaces the stored one.
  if (onCompleted) {
    std::function<void()> callback = onCompleted;
    callback();
  }
  End.Raise();
}

void ScenarioStep::SignalBreak() {
  isPlaying_ = false;
  Break.Raise();
  onStepBreak.Invoke();
}

void ScenarioStep::FireAndResetCompleteEvent() {
  if (completionCut_) {
    onCompleted = nullptr;
    return;
  }
  End.Raise();
  // Taken out before the call, so that a callback stored by a Play inside it survives.
  std::function<void()> callback = std::move(onCompleted);
  onCompleted = nullptr;
  if (callback) callback();
}

}  // namespace ScenarioEngine
