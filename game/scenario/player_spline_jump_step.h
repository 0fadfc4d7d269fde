#pragma once
// PlayerSplineJumpStep: runs a jump along an authored spline. As the move step does, it tweens
// the player onto the nearest point of the spline first ("Movement" Walk); then the follower
// runs it forward, firing the spline's triggers (which call JumpStart and JumpEnd), and the end
// of the spline completes the step.
//
// While it plays, the jump animation's slow-motion events (the player's root animation-event
// listener's SlowmoSwitch) reach SlowmoSwitch, which drives the float parameter "SlowmoFactor"
// and the follow speed. BreakJump breaks the step off instead of completing it: the jump goes on
// at normal speed, but its end no longer completes the step, so its sequence stays where it is.
//
// Level end and the player's first hit work as for the move step.

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/spline/spline.h"
#include "game/player/animation_event_listener.h"
#include "game/player/player_character.h"
#include "game/player/player_movement_state.h"
#include "game/scenario/abortable_scenario_step.h"
#include "game/scenario/player_hit_listener.h"
#include "game/scenario/player_spline_approach.h"

namespace CustomScenarioSteps {

class PlayerSplineJumpStep : public AbortableScenarioStep {
 public:
  /// Written to "Movement" by value, so Left writes the number PlayerMovementState calls
  /// JumpRight and Right the number of JumpLeft (the animation content is made that way).
  enum class JumpVariant : std::int32_t { Left = 6, Forward = 5, Right = 4 };

  /// The float animation parameter the jump's slow motion drives.
  static constexpr const char* SlowmoFactor = "SlowmoFactor";
  /// "SlowmoFactor" in slow motion, reached in kSlowmoOnTime; back to 1 in kSlowmoOffTime.
  static constexpr float kSlowmoValue = 0.015f;
  static constexpr float kSlowmoOnTime = 0.75f;
  static constexpr float kSlowmoOffTime = 0.15f;

  // ---- authored -----------------------------------------------------------------------------
  engine::Ref<engine::Spline> spline;
  /// Normal follow speed in world units per second; must be above 0.
  float moveSpeed = 2.0f;
  /// Follow speed in slow motion.
  float slowmoSpeed = 0.5f;
  JumpVariant jumpDirection = JumpVariant::Forward;

  /// Keeps the player's character and listens for its first hit.
  void Inject(PlayerCharacter* actor);

  /// Slow motion on ("SlowmoFactor" to 0.015 over 0.75 s, follow speed `slowmoSpeed`) or off
  /// (to 1 over 0.15 s, follow speed `moveSpeed`).
  void SlowmoSwitch(bool on);

  // ---- operations for authored callbacks ----------------------------------------------------
  /// Remembers the current "Movement", then writes the number of `jumpDirection` to it.
  void JumpStart();
  /// Writes the value JumpStart remembered back to "Movement".
  void JumpEnd();
  /// Stops hearing slow-motion events, switches slow motion off and breaks the step off.
  void BreakJump();

  // ---- run-time state -----------------------------------------------------------------------
  /// What JumpStart remembered (Disabled before the first call).
  PlayerMovementState MState() const { return mstate_; }
  const engine::Ref<PlayerCharacter>& Actor() const { return hit_.Actor(); }
  /// Whether SlowmoSwitch hears the player's animation events now.
  bool HearsSlowmoEvents() const { return static_cast<bool>(slowmoSubscription_); }
  const SplineApproach& Approach() const { return approach_; }

 protected:
  void PlayInternal() override;
  /// The follower stops (speed 0, not following).
  void StopImmediatelyInternal() override;
  /// "Movement" Idle, then the end of the jump.
  void OnAbortRequest(bool win) override;

 private:
  void StartFollowing(float percent);
  void OnJumpEnd();
  void OnPlayerHit();
  void ListenToSlowmo();
  void StopListeningToSlowmo();

  PlayerHitListener hit_;
  SplineApproach approach_;
  PlayerMovementState mstate_ = PlayerMovementState::Disabled;
  engine::Ref<AnimationEventListener> slowmoListener_;
  engine::Subscription slowmoSubscription_;
  engine::Ref<engine::SplineFollower> endFollower_;
  engine::Subscription endSubscription_;
  // Set by BreakJump until the next play: the jump's end then completes nothing.
  bool broken_ = false;
};

}  // namespace CustomScenarioSteps
