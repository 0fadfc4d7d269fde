#pragma once
// ObjectMoveStep: moves a set object (a door, a lift, a prop) to where another transform stands
// now, over `time` seconds with the tweening library's default easing, and completes when the
// move ends. Stopping kills the move without completing.

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/scenario/scenario_step.h"

namespace CustomScenarioSteps {

class ObjectMoveStep : public ScenarioEngine::ScenarioStep {
 public:
  /// Authored: the transform to move.
  engine::Ref<engine::Transform> target;
  /// Authored: where to move it (its world position when the step plays).
  engine::Ref<engine::Transform> targetPosition;
  /// Authored: seconds of scaled time.
  float time = 0;

 protected:
  /// Kills the move of an earlier play, then starts a new one.
  void PlayInternal() override;
  void StopImmediatelyInternal() override;

 private:
  engine::tween::Tween tween;
};

}  // namespace CustomScenarioSteps
