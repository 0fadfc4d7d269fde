/*
 * Joins newly created tweens into one sequence whose completion calls Done; Play and RunTweens
 * both arrive at PlayInternal.
 */
#include "game/scenario/tween_run_step.h"

#include "engine/tween/tweens.h"

namespace CustomScenarioSteps {

void TweenRunStep::RunTweens() {
  PlayInternal();
}

void TweenRunStep::PlayInternal() {
  // Only the handle is replaced: an earlier sequence keeps its own completion, so two overlapping
  // plays can each report Done, both calling the callback stored last.
  sequence = engine::tween::NewSequence();
  for (const auto& entry : tweens) {
    engine::tween::TweenAnimation* animation = entry.Get();
    if (animation == nullptr) continue;
    const engine::tween::Tween tween = animation->CreateTween();
    if (tween.IsSet()) sequence.Join(tween);
  }
  // The completion holds the step weakly: a step destroyed meanwhile completes nothing.
  const engine::Ref<TweenRunStep> self(this);
  sequence.OnComplete([self] {
    if (TweenRunStep* step = self.Get()) step->Done();
  });
}

void TweenRunStep::StopImmediatelyInternal() {
  sequence.Kill();
}

}  // namespace CustomScenarioSteps
