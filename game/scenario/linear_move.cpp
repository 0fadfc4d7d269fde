#include "game/scenario/linear_move.h"

#include "engine/tween/transform_tweens.h"

namespace ScenarioEngine {

engine::Task LinearMove::PlayInternal() {
  engine::TaskSource run;
  tween = engine::tween::Move(*target, targetPosition, time);
  if (loop) tween.SetLoops(-1, engine::tween::LoopType::Yoyo);
  // Completing or killing ends the run; the source completes once.
  tween.OnComplete([run]() mutable { run.SetResult(); }).OnKill([run]() mutable {
    run.SetResult();
  });
  return run.GetTask();
}

void LinearMove::StopImmediatelyInternal() {
  tween.Kill();
}

}  // namespace ScenarioEngine
