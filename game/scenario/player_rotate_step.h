#pragma once
// PlayerRotateStep: turns the player's character by `addRotation` (Euler degrees added to its
// current world rotation) over `time` seconds, the shortest way; completing the turn completes
// the step. The player's first hit makes the step forget its completion callback; the turn goes
// on to its end.

#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "game/player/player_character.h"
#include "game/scenario/player_hit_listener.h"
#include "game/scenario/scenario_step.h"

namespace CustomScenarioSteps {

class PlayerRotateStep : public ScenarioEngine::ScenarioStep {
 public:
  // ---- authored -----------------------------------------------------------------------------
  /// The turn to add, Euler angles in degrees.
  engine::Vec3 addRotation{0.0f};
  /// Seconds.
  float time = 0.0f;

  /// Keeps the player's character and listens for its first hit.
  void Inject(PlayerCharacter* actor);

  const engine::Ref<PlayerCharacter>& Actor() const { return hit_.Actor(); }
  /// The turn of the latest play (none before the first).
  const engine::tween::Tween& Tween() const { return tween_; }

 protected:
  /// Kills the previous turn and starts a new one.
  void PlayInternal() override;
  /// Kills the turn without completing it.
  void StopImmediatelyInternal() override;

 private:
  void OnPlayerHit();

  PlayerHitListener hit_;
  engine::tween::Tween tween_;
};

}  // namespace CustomScenarioSteps
