#pragma once
// ScenarioStep: the unit of a scenario played with a completion callback. A step reports that it
// completed through Done (the callback, then End) or that it broke off through SignalBreak
// (Break, then onStepBreak; the callback is not called, so a runner waiting on it keeps
// waiting). Every step injects itself at wake-up (AutoInjectTarget).
//
// The callback stored by Play stays stored after Done: it is replaced by the next Play and
// cleared only by FireAndResetCompleteEvent or by a derived step. So a step that completes a
// second time (an abort after completing, a public operation that reruns PlayInternal) calls
// the callback of its last Play again.

#include <functional>

#include "engine/core/callback_list.h"
#include "engine/core/event.h"
#include "game/injection/auto_inject_target.h"

namespace ScenarioEngine {

class ScenarioStep : public kantrel::AutoInjectTarget {
 public:
  /// Fired when the step completes, after the completion callback.
  engine::Event<> End;
  /// Fired when the step breaks off.
  engine::Event<> Break;
  /// Authored listeners called when the step breaks off, after Break.
  engine::CallbackList onStepBreak;

  bool IsPlaying() const { return isPlaying_; }

  /// Starts the step. Playing a step that is already playing logs a warning and plays it again
  /// with the new callback (which may be empty). The step may complete before this returns.
  void Play(std::function<void()> onCompleted);
  /// Stops at once: StopImmediatelyInternal, then not playing. Fires nothing, calls nothing.
  void StopImmediately();

 protected:
  /// Reports completion: not playing, the stored callback (kept stored), then End.
  void Done();
  /// Reports a break: not playing, Break, then onStepBreak.
  void SignalBreak();
  /// Fires End, calls the stored callback if any and clears it.
  virtual void FireAndResetCompleteEvent();
  virtual void StopImmediatelyInternal() = 0;
  virtual void PlayInternal() = 0;

  void SetIsPlaying(bool playing) { isPlaying_ = playing; }
  /// From now on the step's completions reach nobody: Done and FireAndResetCompleteEvent only
  /// stop it playing, and neither call the callback nor raise End. For a step stopped by the
  /// level's end, whose sequence must not go on to its next step.
  void CutCompletion() { completionCut_ = true; }
  bool CompletionCut() const { return completionCut_; }

  /// The completion callback of the current play (may be empty).
  std::function<void()> onCompleted;

 private:
  bool isPlaying_ = false;
  bool completionCut_ = false;
};

}  // namespace ScenarioEngine
