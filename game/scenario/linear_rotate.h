#pragma once
// LinearRotate: a timed step that turns a transform to world Euler angles over `time` seconds
// with the tweening library's default easing, interpolating the angles themselves (a difference
// above 360 degrees gives full extra turns). With `loop` the turn goes back and forth without
// end and its run never ends on its own. The run also ends when the step is stopped.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/scenario/async_scenario_step.h"

namespace ScenarioEngine {

class LinearRotate : public AsyncScenarioStep {
 public:
  /// Authored: the transform to turn.
  engine::Ref<engine::Transform> target;
  /// Authored: Euler angles in degrees.
  engine::Vec3 targetAngles{0.0f};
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
