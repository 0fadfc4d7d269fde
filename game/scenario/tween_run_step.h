#pragma once
// TweenRunStep: plays a set of authored tween animations side by side, as one sequence made of
// a fresh tween of each (the components' own tweens are not touched), and completes when the
// sequence ends. A new play makes a new sequence and leaves the one of an earlier play running;
// stopping kills the sequence of the latest play.

#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_animation.h"
#include "game/scenario/scenario_step.h"

namespace CustomScenarioSteps {

class TweenRunStep : public ScenarioEngine::ScenarioStep {
 public:
  /// Authored: the animations; empty entries (and animations that make no tween) are skipped.
  std::vector<engine::Ref<engine::tween::TweenAnimation>> tweens;

  /// The play without a new completion callback (for authored callbacks): a completion it
  /// reports calls the callback of the step's last Play again.
  void RunTweens();

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override;

 private:
  engine::tween::Sequence sequence;
};

}  // namespace CustomScenarioSteps
