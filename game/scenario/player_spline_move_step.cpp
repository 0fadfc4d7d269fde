/*
 * Moves the player along a spline by chaining an approach, StartFollowing and OnFollowEnd, with
 * the callback or event of one stage starting the next. The flag slowmo_ outlives the stages:
 * Slowmo and DontMove set it, and StartFollowing reads it through FollowSpeed. Inject must have
 * supplied the actor before a play or a speed change.
 */
#include "game/scenario/player_spline_move_step.h"

#include "engine/spline/spline_direction.h"
#include "engine/tween/tweens.h"

namespace CustomScenarioSteps {

void PlayerSplineMoveStep::Inject(PlayerCharacter* actor) {
  hit_.Listen(actor, *this, [this] { OnPlayerHit(); });
}

void PlayerSplineMoveStep::PlayInternal() {
  approach_ = ApproachSpline(*Actor(), spline.Get(), moveSpeed, PlayerMovementState::Sprint, *this,
                             [this](float percent) { StartFollowing(percent); });
  // Runs after the approach has been started, which goes on although the step has already
  // completed.
  if (instantDoneSignal) Done();
}

void PlayerSplineMoveStep::StartFollowing(float percent) {
  engine::SplineFollower& follower = *Actor()->splineFollower;
  const bool backward = direction == Misc::SplineMovementDirection::Backward;
  follower.direction =
      backward ? engine::SplineDirection::Backward : engine::SplineDirection::Forward;
  follower.SetSpline(spline.Get());
  follower.Restart(percent);
  // Takes slow motion switched on during the approach into account: with moveSpeed 2.0 the
  // follower then starts at 2.0 * 0.05 = 0.1.
  follower.followSpeed = FollowSpeed();
  follower.follow = true;

  // One end handler at a time, on the event of the way the player runs.
  if (engine::SplineFollower* old = endFollower_.Get())
    (endIsBegin_ ? old->BeginReached : old->EndReached).Unsubscribe(endSubscription_);
  endFollower_ = &follower;
  // Remembers which event was subscribed to, because `direction` is public and may change during
  // the run, while the handle belongs to this event.
  endIsBegin_ = backward;
  endSubscription_ = (backward ? follower.BeginReached : follower.EndReached)
                         .Subscribe(this, &PlayerSplineMoveStep::OnFollowEnd);
}

void PlayerSplineMoveStep::OnFollowEnd() {
  if (engine::SplineFollower* follower = endFollower_.Get())
    (endIsBegin_ ? follower->BeginReached : follower->EndReached).Unsubscribe(endSubscription_);
  endFollower_.Reset();
  endSubscription_ = {};
  if (engine::SplineFollower* follower = PlayerFollower(Actor())) {
    follower->follow = false;
    follower->SetSpline(nullptr);
  }
  // The opposite of the test in PlayInternal, so a step that completed at its start does not
  // complete again on arrival.
  if (!instantDoneSignal) Done();
}

void PlayerSplineMoveStep::StopFollower() {
  if (engine::SplineFollower* follower = PlayerFollower(Actor())) {
    follower->followSpeed = 0.0f;
    follower->follow = false;
  }
}

void PlayerSplineMoveStep::StopImmediatelyInternal() {
  StopFollower();
}

void PlayerSplineMoveStep::OnAbortRequest(bool) {
  if (PlayerCharacter* actor = Actor().Get())
    actor->SetState(kMovementParameter, PlayerMovementState::Idle);
  OnFollowEnd();
}

void PlayerSplineMoveStep::OnPlayerHit() {
  hit_.StopListening();
  StopFollower();
  // Done calls back only when a callback is stored, so a later Done raises End and nothing more.
  onCompleted = nullptr;
}

// ---- slow motion ------------------------------------------------------------------------------

void PlayerSplineMoveStep::Slowmo(bool slowmo) {
  slowmo_ = slowmo;
  Actor()->TweenAnimSpeed(slowmo ? kSlowmoFactor : 1.0f, kSlowmoAnimTime);
  // Real time, so that the follower keeps pace with the animation whatever the time scale.
  engine::tween::DelayedCall(
      kSlowmoFollowDelay,
      [this, slowmo] {
        // The follower is looked up when the delay ends, since the player may be gone by then.
        // moveSpeed is read then too: ChangeMSpeed(4) during the delay of a Slowmo(true) makes the
        // final speed 4 * 0.05 = 0.2.
        if (engine::SplineFollower* follower = PlayerFollower(Actor()))
          follower->followSpeed = slowmo ? moveSpeed * kSlowmoFactor : moveSpeed;
      },
      engine::tween::TimeMode::Real)
      .SetLink(*this);
}

void PlayerSplineMoveStep::DontMove() {
  slowmo_ = true;
  PlayerCharacter& actor = *Actor();
  actor.TweenAnimSpeed(kDontMoveAnimSpeed, kDontMoveAnimTime);
  actor.splineFollower->followSpeed = 0.0f;
}

void PlayerSplineMoveStep::ChangeMSpeed(float newMs) {
  // Stored as well as applied, so later Slowmo calls and replays start from the new speed.
  moveSpeed = newMs;
  Actor()->splineFollower->followSpeed = newMs;
}

void PlayerSplineMoveStep::SetMState(int dir) {
  PlayerCharacter& actor = *Actor();
  mstate_ = actor.GetState<PlayerMovementState>(kMovementParameter);
  // Writes the number as given, without checking that PlayerMovementState has a value for it.
  actor.SetStateInt(kMovementParameter, dir);
}

void PlayerSplineMoveStep::RevertMState() {
  Actor()->SetState(kMovementParameter, mstate_);
}

}  // namespace CustomScenarioSteps
