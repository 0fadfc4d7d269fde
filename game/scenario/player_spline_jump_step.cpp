/*
 * Carries the player through a jump in two stages: PlayInternal starts an approach whose callback
 * hands its percent to StartFollowing, and the follower's EndReached event then leads to
 * OnJumpEnd. Inject has to supply the actor before a play, because PlayInternal dereferences it.
 * An abort enters OnJumpEnd directly, without waiting for the event.
 */
#include "game/scenario/player_spline_jump_step.h"

#include "engine/spline/spline_direction.h"

namespace CustomScenarioSteps {

void PlayerSplineJumpStep::Inject(PlayerCharacter* actor) {
  hit_.Listen(actor, *this, [this] { OnPlayerHit(); });
}

void PlayerSplineJumpStep::PlayInternal() {
  // Cleared on each play, or a step broken off once would never complete again.
  broken_ = false;
  PlayerCharacter& actor = *Actor();
  ListenToSlowmo();
  actor.splineFollower->fireTriggers = true;
  approach_ = ApproachSpline(actor, spline.Get(), moveSpeed, PlayerMovementState::Walk, *this,
                             [this](float percent) { StartFollowing(percent); });
}

void PlayerSplineJumpStep::StartFollowing(float percent) {
  engine::SplineFollower& follower = *Actor()->splineFollower;
  follower.direction = engine::SplineDirection::Forward;
  follower.SetSpline(spline.Get());
  follower.Restart(percent);
  follower.followSpeed = moveSpeed;
  follower.follow = true;
  // The old subscription goes before its handle is overwritten; otherwise a replay would leave a
  // handler that OnJumpEnd can no longer remove.
  if (engine::SplineFollower* old = endFollower_.Get())
    old->EndReached.Unsubscribe(endSubscription_);
  endFollower_ = &follower;
  endSubscription_ = follower.EndReached.Subscribe(this, &PlayerSplineJumpStep::OnJumpEnd);
}

void PlayerSplineJumpStep::OnJumpEnd() {
  StopListeningToSlowmo();
  // Unsubscribes from the follower that was stored with the handle. An abort during a first
  // approach finds none stored and skips this.
  if (engine::SplineFollower* follower = endFollower_.Get())
    follower->EndReached.Unsubscribe(endSubscription_);
  endFollower_.Reset();
  endSubscription_ = {};
  if (engine::SplineFollower* follower = PlayerFollower(Actor())) {
    follower->follow = false;
    follower->SetSpline(nullptr);
  }
  if (!broken_) Done();
}

void PlayerSplineJumpStep::StopImmediatelyInternal() {
  if (engine::SplineFollower* follower = PlayerFollower(Actor())) {
    follower->followSpeed = 0.0f;
    follower->follow = false;
  }
}

void PlayerSplineJumpStep::OnAbortRequest(bool) {
  if (PlayerCharacter* actor = Actor().Get())
    actor->SetState(kMovementParameter, PlayerMovementState::Idle);
  OnJumpEnd();
}

void PlayerSplineJumpStep::OnPlayerHit() {
  hit_.StopListening();
  StopImmediatelyInternal();
  onCompleted = nullptr;
}

// ---- slow motion ------------------------------------------------------------------------------

void PlayerSplineJumpStep::ListenToSlowmo() {
  AnimationEventListener* listener = Actor()->AnimationEvents();
  // A replay with the same listener keeps its subscription, so one event is not handled twice; a
  // different listener replaces the old one.
  if (slowmoSubscription_ && slowmoListener_ == listener) return;
  StopListeningToSlowmo();
  if (listener == nullptr) return;
  slowmoListener_ = listener;
  slowmoSubscription_ = listener->SlowmoSwitch.Subscribe(this, &PlayerSplineJumpStep::SlowmoSwitch);
}

void PlayerSplineJumpStep::StopListeningToSlowmo() {
  if (AnimationEventListener* listener = slowmoListener_.Get())
    listener->SlowmoSwitch.Unsubscribe(slowmoSubscription_);
  slowmoListener_.Reset();
  slowmoSubscription_ = {};
}

void PlayerSplineJumpStep::SlowmoSwitch(bool on) {
  PlayerCharacter& actor = *Actor();
  actor.StateTweenFloat(SlowmoFactor, on ? kSlowmoValue : 1.0f,
                        on ? kSlowmoOnTime : kSlowmoOffTime);
  actor.splineFollower->followSpeed = on ? slowmoSpeed : moveSpeed;
}

// ---- jump animation ---------------------------------------------------------------------------

void PlayerSplineJumpStep::JumpStart() {
  PlayerCharacter& actor = *Actor();
  // Calls go in pairs: a second JumpStart before JumpEnd would remember the jump's own number,
  // such as 5 for Forward.
  mstate_ = actor.GetState<PlayerMovementState>(kMovementParameter);
  actor.SetState(kMovementParameter, jumpDirection);
}

void PlayerSplineJumpStep::JumpEnd() {
  Actor()->SetState(kMovementParameter, mstate_);
}

void PlayerSplineJumpStep::BreakJump() {
  // Unsubscribing first keeps later events from slowing the rest of the jump. The flag is set
  // before the signal, so a break handler that ends the jump at once does not complete the step.
  StopListeningToSlowmo();
  SlowmoSwitch(false);
  broken_ = true;
  SignalBreak();
}

}  // namespace CustomScenarioSteps
