/*
 * Hands the object to a spline follower and waits for its end event. A play subscribes OnArrived
 * and keeps the follower in heard_; arrival, stop, abort and a new play go through StopListening
 * first, so the step holds at most one subscription. targetSplineFollower stays set after that, so
 * a later stop can still halt the follower.
 */
#include "game/scenario/object_spline_move_step.h"

#include "engine/core/scene_object.h"

namespace CustomScenarioSteps {

void ObjectSplineMoveStep::Move() {
  PlayInternal();
}

void ObjectSplineMoveStep::PlayInternal() {
  // A play while moving replaces the move: one arrival, one completion.
  StopListening();
  engine::SceneObject& object = target->GetSceneObject();
  engine::SplineFollower* follower = object.GetComponent<engine::SplineFollower>();
  if (follower == nullptr) {
    follower = &object.AddComponent<engine::SplineFollower>();
    follower->turnAlongTravel = false;
    follower->fireTriggers = true;
  }
  targetSplineFollower = follower;

  engine::Spline& path = *spline;
  path.Rebuild();
  follower->SetSpline(&path);
  follower->follow = true;
  follower->followSpeed = moveSpeed;
  follower->EndReached.Subscribe(this, &ObjectSplineMoveStep::OnArrived);
  heard_ = follower;

  // Comes last, when the follower is running and heard_ is set, because the completion callback
  // may stop or replay this step.
  if (instantDoneSignal) Done();
}

void ObjectSplineMoveStep::OnArrived() {
  // Must precede onArrived: a callback that calls Move subscribes anew, and unsubscribing
  // afterwards would drop that.
  StopListening();
  if (engine::SplineFollower* follower = targetSplineFollower.Get()) {
    follower->follow = false;
    follower->SetSpline(nullptr);
  }
  onArrived.Invoke();
  if (!instantDoneSignal) Done();
}

void ObjectSplineMoveStep::StopImmediatelyInternal() {
  StopListening();
  if (engine::SplineFollower* follower = targetSplineFollower.Get()) {
    follower->followSpeed = 0;
    follower->follow = false;
  }
}

void ObjectSplineMoveStep::OnAbortRequest(bool) {
  // A step that never played has no follower; its abort does nothing.
  StopListening();
  if (engine::SplineFollower* follower = targetSplineFollower.Get()) {
    follower->SetSpline(nullptr);
    follower->follow = false;
  }
}

void ObjectSplineMoveStep::StopListening() {
  if (engine::SplineFollower* follower = heard_.Get())
    follower->EndReached.Unsubscribe(this, &ObjectSplineMoveStep::OnArrived);
  heard_.Reset();
}

}  // namespace CustomScenarioSteps
