#pragma once
// Test-only types of the game loop tests, registered once per process in the module
// "Tests.GameLoop": ShootPlayerStep, a level's enemy stand-in: playing it fires its weapon at the
// player's character and completes.

#include "engine/core/ref.h"
#include "game/player/player_character.h"
#include "game/scenario/scenario_step.h"
#include "game/weapons/generic_weapon.h"

namespace game_loop_test {

inline constexpr const char* kTestModule = "Tests.GameLoop";

class ShootPlayerStep : public ScenarioEngine::ScenarioStep {
 public:
  /// Authored: the enemy's weapon.
  engine::Ref<Weapon::GenericWeapon> weapon;

  void Inject(PlayerCharacter* actor) { actor_ = actor; }

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override {}

 private:
  engine::Ref<PlayerCharacter> actor_;
};

void RegisterGameLoopTestTypes();

}  // namespace game_loop_test
