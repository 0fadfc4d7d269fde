/*
 * Wraps each run so that the playing flag follows it: Play raises the flag, and Run lowers it once
 * PlayInternal has ended or thrown.
 */
#include "game/scenario/async_scenario_step.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace ScenarioEngine {

engine::Task AsyncScenarioStep::Play() {
  if (isPlaying_)
    engine::Log::Warning("Warning! You are trying to play " + GetName() +
                             " scenario but it is already playing. Errors may occur.",
                         this);
  isPlaying_ = true;
  return Run();
}

engine::Task AsyncScenarioStep::Run() {
  // The step may be destroyed while its run is going; the handle completes all the same.
  const engine::Ref<AsyncScenarioStep> self(this);
  std::exception_ptr failure;
  try {
    co_await PlayInternal();
  } catch (...) {
    // Kept rather than rethrown here, so that the flag is cleared on failure too before the
    // exception reaches whoever awaits the handle.
    failure = std::current_exception();
  }
  if (AsyncScenarioStep* step = self.Get()) step->isPlaying_ = false;
  if (failure) std::rethrow_exception(failure);
}

void AsyncScenarioStep::StopImmediately() {
  if (!isPlaying_) return;
  StopImmediatelyInternal();
  isPlaying_ = false;
}

}  // namespace ScenarioEngine
