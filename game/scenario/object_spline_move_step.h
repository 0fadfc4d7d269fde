#pragma once
// ObjectSplineMoveStep: sends a set object along a spline through a spline follower on the
// object (found there, or added once: without turning the object along its travel, firing the
// spline's triggers). On arrival the follower stops and lets go of the spline, `onArrived` is
// called, and the step completes, unless `instantDoneSignal` made it complete when it started.
// The follower stays on the object for the life of the scene.
//
// A stopped or aborted step no longer hears the follower: a later arrival brought about by
// someone else (another step on the same object) calls nothing of this one. Stopping halts the
// follower (speed 0, not following); an abort at the level end also takes its spline away.

#include "engine/core/callback_list.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_follower.h"
#include "game/scenario/abortable_scenario_step.h"

namespace CustomScenarioSteps {

class ObjectSplineMoveStep : public AbortableScenarioStep {
 public:
  /// Authored: the transform to move.
  engine::Ref<engine::Transform> target;
  /// Authored: the spline to follow.
  engine::Ref<engine::Spline> spline;
  /// Authored: world units per second.
  float moveSpeed = 2;
  /// Authored: called when the object reaches the end of the spline.
  engine::CallbackList onArrived;
  /// Authored: complete when started instead of on arrival.
  bool instantDoneSignal = false;

  /// The play without a new completion callback (for authored callbacks): a completion it
  /// reports calls the callback of the step's last Play again.
  void Move();
  /// The follower in use: none before the first play.
  engine::SplineFollower* TargetSplineFollower() const { return targetSplineFollower.Get(); }

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override;
  void OnAbortRequest(bool win) override;

 private:
  void OnArrived();
  void StopListening();

  engine::Ref<engine::SplineFollower> targetSplineFollower;
  // The follower whose end event the arrival handler is subscribed to, if any.
  engine::Ref<engine::SplineFollower> heard_;
};

}  // namespace CustomScenarioSteps
