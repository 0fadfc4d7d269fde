#pragma once
// SplineFollower: moves its object along a spline every update, at `followSpeed` world units per
// second of scaled time, forward (toward percent 1) or backward.
//
// Placing: a follower given a spline by SetSpline is put at `startPercent` at once; a new value
// written straight into `spline` is picked up the same way at the follower's next start, update,
// Advance or Restart. Restart(percent) puts it anywhere. The object's position (and, with
// `turnAlongTravel`, its rotation, facing the way it travels) is written whenever the follower
// moves or is placed, and again when its spline is rebuilt.
//
// Ends: arriving at percent 1 while travelling forward raises `EndReached`, arriving at 0 while
// travelling backward raises `BeginReached`, once per arrival (a follower that waits at the end
// does not raise it again; one restarted there raises it at its next update). `wrapMode` says
// what comes next: stop, jump to the other end, or turn back.
//
// Triggers: with `fireTriggers`, every enabled trigger of the spline that the follower passes
// in an allowed direction fires once per pass, in travel order, before the end events of that
// update. A pass forward from a to b covers the percents in (a, b], backward in [b, a): a
// trigger exactly where a run starts lies behind the follower and does not fire (on a loop, the
// far end a follower jumps to is the start of a new pass and does fire). A trigger callback that
// restarts the follower or changes its spline ends the pass.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/spline/spline.h"
#include "engine/spline/spline_direction.h"

namespace engine {

/// What a follower does at the end of its spline.
enum class SplineWrapMode { Clamp = 0, Loop = 1, PingPong = 2 };

class SplineFollower : public Behaviour {
 public:
  Ref<Spline> spline;
  /// Moves every update while true; placing and events still work while false.
  bool follow = true;
  /// World units per second along the spline; a negative speed travels against `direction`.
  float followSpeed = 1.0f;
  SplineDirection direction = SplineDirection::Forward;
  /// Clamp stops at the end; Loop jumps to the other end; PingPong turns `direction` around.
  SplineWrapMode wrapMode = SplineWrapMode::Clamp;
  /// Where a newly given spline places the follower.
  float startPercent = 0.0f;
  /// Also turn the object to face its direction of travel.
  bool turnAlongTravel = true;
  /// Fire the spline's triggers when passing them.
  bool fireTriggers = false;

  Event<> BeginReached;
  Event<> EndReached;

  void Start() override;
  void Update() override;

  /// Gives the follower a spline (null drops it) and places it at `startPercent`.
  void SetSpline(Spline* newSpline);
  Spline* GetSpline() const { return spline.Get(); }
  /// Places the follower at `percent` now, forgetting earlier end arrivals.
  void Restart(float percent = 0.0f);
  /// Travels `distance` world units along `direction` (negative: against it), firing triggers
  /// and end events as an update would.
  void Advance(float distance);

  float GetPercent() const { return percent_; }
  /// The spline point the follower stands on.
  SplineSample GetResult() const;

  void SetFollow(bool value) { follow = value; }
  void SetFollowSpeed(float speed) { followSpeed = speed; }
  /// Travel direction as a number for authored callbacks: 0 forward, 1 backward.
  void SetDirection(int value);

 private:
  // Picks up a spline assigned straight to the field and keeps the rebuild subscription on the
  // spline in use.
  void SyncSpline();
  void Attach(Spline* newSpline);
  void OnSplineRebuilt();
  void ApplyPose(bool travellingForward);
  // Fires the triggers between two percents; false when a trigger's callback moved the follower
  // elsewhere (a restart or another spline), which ends the current pass.
  bool FireTriggers(Spline& s, float from, float to, bool forward, bool includeFrom);
  bool ReachEnd(bool atEnd);
  bool TravelsForward(float signedDistance) const;

  Ref<Spline> attachedRef_;
  Subscription rebuiltSubscription_;
  float percent_ = 0.0f;
  bool endNotified_ = false;
  bool beginNotified_ = false;
  // Bumped by every placing and spline change; a trigger callback that bumps it ends the pass.
  unsigned generation_ = 0;
};

}  // namespace engine
