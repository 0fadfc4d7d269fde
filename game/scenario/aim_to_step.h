#pragma once
// AimToStep: points the player's gun arm through the character's arm solver. A play switches the
// solver on and aims it at `enemy`'s shooting target, else at `enemies`' transform; with neither
// it clears the solver's target and switches it off again. It completes at once. The solver stays
// on, aiming, until something switches it off: stopping the step, the abort at the level end,
// the character's death or a later aim step without targets.
//
// The abort (level end, won or lost; or Abort()) switches the solver off 0.45 seconds of real
// time later, also when the step never played. Aim() is the play without completing;
// AimToEnemy(t) aims at the enemy on `t`, or at `t` itself when it carries none.

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/enemy_group.h"
#include "game/player/player_character.h"
#include "game/scenario/abortable_scenario_step.h"

namespace CustomScenarioSteps {

class AimToStep : public AbortableScenarioStep {
 public:
  /// Real seconds from the abort request to switching the solver off.
  static constexpr float kAbortDelay = 0.45f;

  // ---- authored -----------------------------------------------------------------------------
  /// Optional: the enemy to aim at; it wins over `enemies`.
  engine::Ref<Enemy::BaseEnemy> enemy;
  /// Optional: the group whose transform to aim at.
  engine::Ref<Enemy::EnemyGroup> enemies;

  void Inject(PlayerCharacter* actor);

  /// The play without completing (for authored callbacks).
  void Aim();
  /// Switches the solver on and aims at the shooting target of the enemy on `t`'s object, or at
  /// `t` itself when it carries no enemy.
  void AimToEnemy(engine::Transform* t);

  PlayerCharacter* Actor() const { return actor_.Get(); }
  /// The pending switch-off of the abort (a default handle before any abort).
  const engine::tween::Tween& AbortTween() const { return abortTween_; }

 protected:
  void PlayInternal() override;
  /// Switches the solver off.
  void StopImmediatelyInternal() override;
  void OnAbortRequest(bool win) override;

 private:
  engine::Ref<PlayerCharacter> actor_;
  engine::tween::Tween abortTween_;
};

}  // namespace CustomScenarioSteps
