#pragma once
// PlayerMoveStep: walks the player's character to `targetPosition` by tweens, by way of the
// step's own object when the player is more than 2 units from it. Completing the walk completes
// the step. "Movement" is left alone: the walk's animation is the content's business.
//
// The player's first hit makes the step forget its completion callback; the walk itself goes on
// to its end, and its sequence does not move on.

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/sequence.h"
#include "game/player/player_character.h"
#include "game/scenario/player_hit_listener.h"
#include "game/scenario/scenario_step.h"

namespace CustomScenarioSteps {

class PlayerMoveStep : public ScenarioEngine::ScenarioStep {
 public:
  /// Within this distance of the step's own object the player heads straight for the target.
  static constexpr float kWaypointReach = 2.0f;

  // ---- authored -----------------------------------------------------------------------------
  /// Where the walk ends.
  engine::Ref<engine::Transform> targetPosition;
  /// Units per second; must be above 0.
  float moveSpeed = 2.0f;

  /// Keeps the player's character and listens for its first hit.
  void Inject(PlayerCharacter* actor);

  const engine::Ref<PlayerCharacter>& Actor() const { return hit_.Actor(); }
  /// The walk of the latest play (none before the first).
  const engine::tween::Sequence& Tween() const { return tween_; }

 protected:
  /// Kills the previous walk and starts a new one: to the step's own position (default easing,
  /// d1 / moveSpeed seconds, only when the player is more than 2 units from it), then to the
  /// target (linear, d2 / moveSpeed seconds, d2 measured from the step's own position).
  void PlayInternal() override;
  /// Kills the walk without completing it.
  void StopImmediatelyInternal() override;

 private:
  void OnPlayerHit();

  PlayerHitListener hit_;
  engine::tween::Sequence tween_;
};

}  // namespace CustomScenarioSteps
