#include "game/scenario/object_move_step.h"

#include "engine/tween/transform_tweens.h"

namespace CustomScenarioSteps {

void ObjectMoveStep::PlayInternal() {
  tween.Kill();
  // The completion holds the step weakly: a step destroyed during the move completes nothing.
  const engine::Ref<ObjectMoveStep> self(this);
  tween = engine::tween::Move(*target, targetPosition->GetPosition(), time).OnComplete([self] {
    if (ObjectMoveStep* step = self.Get()) step->Done();
  });
}

void ObjectMoveStep::StopImmediatelyInternal() {
  tween.Kill();
}

}  // namespace CustomScenarioSteps
