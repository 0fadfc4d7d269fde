#pragma once
// SwitchShootingAbilityStep: turns the player's tap-to-shoot input on (`canShoot` true) or off
// and completes at once. Apply() and Revert() give authored callbacks the switch and its
// opposite without playing the step.
//
// The player's first hit turns shooting off for the rest of the scene: the step disables the tap
// handler, forgets its completion callback and stops listening to the player. Stopping does
// nothing.

#include "engine/core/ref.h"
#include "game/player/player_character.h"
#include "game/scenario/player_hit_listener.h"
#include "game/scenario/scenario_step.h"
#include "game/weapons/tap_to_shoot_handler.h"

namespace CustomScenarioSteps {

class SwitchShootingAbilityStep : public ScenarioEngine::ScenarioStep {
 public:
  /// Authored: whether play turns shooting on (true) or off (false).
  bool canShoot = false;

  /// Keeps the tap handler and the player's character and listens for the character's first
  /// hit (once, however often the step is injected).
  void Inject(TapToShootHandler* shootHandler, PlayerCharacter* actor);

  /// Sets the tap handler's enabled flag to `canShoot`.
  void Apply();
  /// Sets the tap handler's enabled flag to the opposite of `canShoot`.
  void Revert();

  TapToShootHandler* ShootHandler() const { return shootHandler_.Get(); }
  const engine::Ref<PlayerCharacter>& Actor() const { return hit_.Actor(); }

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override {}

 private:
  void SetShooting(bool on);
  void OnPlayerHit();

  engine::Ref<TapToShootHandler> shootHandler_;
  PlayerHitListener hit_;
};

}  // namespace CustomScenarioSteps
