#pragma once
// LinearMove: a timed step that moves a transform to a world position over `time` seconds with
// the tweening library's default easing. With `loop` the move goes back and forth without end
// and its run never ends on its own. The run also ends when the step is stopped (the tween is
// killed), so a runner waiting on it sees the end.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/scenario/async_scenario_step.h"

namespace ScenarioEngine {

class LinearMove : public AsyncScenarioStep {
 public:
  /// Authored: the transform to move.
  engine::Ref<engine::Transform> target;
  /// Authored: the world position to move to.
  engine::Vec3 targetPosition{0.0f};
  /// Authored: seconds of scaled time (of one way, when looping).
  float time = 0;
  /// Authored: back and forth without end.
  bool loop = false;

 protected:
  engine::Task PlayInternal() override;
  void StopImmediatelyInternal() override;

 private:
  engine::tween::Tween tween;
};

}  // namespace ScenarioEngine
