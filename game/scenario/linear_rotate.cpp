#include "game/scenario/linear_rotate.h"

#include "engine/tween/transform_tweens.h"

namespace ScenarioEngine {

engine::Task LinearRotate::PlayInternal() {
  engine::TaskSource run;
  tween =
      engine::tween::Rotate(*target, targetAngles, time, engine::tween::RotateMode::FastBeyond360);
  if (loop) tween.SetLoops(-1, engine::tween::LoopType::Yoyo);
  // Completing or killing ends the run; the source completes once.
  tween.OnComplete([run]() mutable { run.SetResult(); }).OnKill([run]() mutable {
    run.SetResult();
  });
  return run.GetTask();
}

void LinearRotate::StopImmediatelyInternal() {
  tween.Kill();
}

}  // namespace ScenarioEngine
