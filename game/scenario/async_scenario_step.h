#pragma once
// AsyncScenarioStep: the unit of a scenario whose Play returns a completion handle (a Task that
// completes on the main thread when the step's run ends, and fails if the run fails).

#include "engine/core/component.h"
#include "engine/runtime/task.h"

namespace ScenarioEngine {

class AsyncScenarioStep : public engine::Behaviour {
 public:
  /// Starts a run and returns its handle. Playing a step that is already playing logs a warning
  /// and starts another run. A run that fails raises its failure through the handle.
  engine::Task Play();
  /// Stops the run when one is going (StopImmediatelyInternal, then not playing); otherwise
  /// does nothing.
  void StopImmediately();

 protected:
  bool IsPlaying() const { return isPlaying_; }
  virtual void StopImmediatelyInternal() = 0;
  /// The run itself; its handle completes when the run ends.
  virtual engine::Task PlayInternal() = 0;

 private:
  engine::Task Run();

  bool isPlaying_ = false;
};

}  // namespace ScenarioEngine
