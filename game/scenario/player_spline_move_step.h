#pragma once
// PlayerSplineMoveStep: runs the player's character along an authored spline. The player is
// first tweened onto the nearest point of the spline (see ApproachSpline, "Movement" Sprint);
// then its follower carries it from there toward the spline's end (Forward) or beginning
// (Backward), and arriving there completes the step. With `instantDoneSignal` the step completes
// as soon as it has started instead, and arriving completes nothing.
//
// Slow motion slows the player's animation and its follower, never the game's time scale.
// Spline triggers and callback lists drive it through Slowmo, DontMove, SetMState,
// RevertMState and ChangeMSpeed.
//
// At the level end (an abort, win or loss) the player stands ("Movement" Idle) and the follower
// lets go, as at the spline's end; an approach still running goes on, and when it arrives the
// follower takes over again. The player's first hit stops the follower and makes the step
// forget its completion callback, so that a dead player's scenario does not move on.

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/spline/spline.h"
#include "game/player/player_character.h"
#include "game/player/player_movement_state.h"
#include "game/scenario/abortable_scenario_step.h"
#include "game/scenario/player_hit_listener.h"
#include "game/scenario/player_spline_approach.h"
#include "game/scenario/spline_movement_direction.h"

namespace CustomScenarioSteps {

class PlayerSplineMoveStep : public AbortableScenarioStep {
 public:
  /// Share of `moveSpeed` (follow speed) and of the normal playback speed in slow motion.
  static constexpr float kSlowmoFactor = 0.05f;
  /// Seconds the playback speed takes to reach its slow-motion value or to come back.
  static constexpr float kSlowmoAnimTime = 0.8f;
  /// Real seconds from a Slowmo call to the change of the follow speed.
  static constexpr float kSlowmoFollowDelay = 0.5f;
  /// Playback speed while standing almost still (DontMove), reached in kDontMoveAnimTime.
  static constexpr float kDontMoveAnimSpeed = 0.01f;
  static constexpr float kDontMoveAnimTime = 0.05f;

  // ---- authored -----------------------------------------------------------------------------
  engine::Ref<engine::Spline> spline;
  /// Follow speed in world units per second; must be above 0.
  float moveSpeed = 2.0f;
  Misc::SplineMovementDirection direction = Misc::SplineMovementDirection::Forward;
  bool instantDoneSignal = false;

  /// Keeps the player's character and listens for its first hit.
  void Inject(PlayerCharacter* actor);

  // ---- operations for authored callbacks ----------------------------------------------------
  /// Slow motion on or off: the playback speed of every controller of the player goes to 5 per
  /// cent (or back to 1) over 0.8 s; half a second of real time later the follow speed becomes
  /// 5 per cent of `moveSpeed` (or `moveSpeed`), as this call's flag and `moveSpeed` then say.
  void Slowmo(bool slowmo);
  /// Slow motion in which the player stands almost still: playback speed 0.01 over 0.05 s and
  /// follow speed 0 at once. Slowmo(false) restores both, ChangeMSpeed the follow speed.
  void DontMove();
  /// Remembers the current "Movement", then writes `dir` to it.
  void SetMState(int dir);
  /// Writes the value SetMState remembered back to "Movement".
  void RevertMState();
  /// New `moveSpeed`, and the follow speed at once, in slow motion or not.
  void ChangeMSpeed(float newMs);

  // ---- run-time state -----------------------------------------------------------------------
  /// True while in slow motion.
  bool IsSlowmo() const { return slowmo_; }
  /// What SetMState remembered (Disabled before the first call).
  PlayerMovementState MState() const { return mstate_; }
  const engine::Ref<PlayerCharacter>& Actor() const { return hit_.Actor(); }
  /// The tweens of the latest approach.
  const SplineApproach& Approach() const { return approach_; }

 protected:
  void PlayInternal() override;
  /// The follower stops (speed 0, not following).
  void StopImmediatelyInternal() override;
  /// "Movement" Idle, then the end of the run.
  void OnAbortRequest(bool win) override;

 private:
  void StartFollowing(float percent);
  void OnFollowEnd();
  void OnPlayerHit();
  void StopFollower();
  float FollowSpeed() const { return slowmo_ ? moveSpeed * kSlowmoFactor : moveSpeed; }

  PlayerHitListener hit_;
  SplineApproach approach_;
  bool slowmo_ = false;
  PlayerMovementState mstate_ = PlayerMovementState::Disabled;
  // The follower and the end event the end handler listens to, while it does.
  engine::Ref<engine::SplineFollower> endFollower_;
  engine::Subscription endSubscription_;
  bool endIsBegin_ = false;
};

}  // namespace CustomScenarioSteps
