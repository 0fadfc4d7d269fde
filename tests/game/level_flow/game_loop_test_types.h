#pragma once
// Test-only types of the game loop tests, registered once per process in the module
// "Tests.GameLoop":
// - GameLoopRoot, a composition root that binds what the game's own composition root binds for
//   the pieces these scenes hold (save sections loaded from the store, screens, tap handler,
//   weapon, tutorial overlay, loader hooks of the coin view, character, level loader, lobby,
//   completion handler, camera rig), in the game's order. Every build is kept in Builds().
// - ShootPlayerStep, a level's enemy stand-in: playing it fires its weapon at the player's
//   character and completes.

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "game/injection/base_injector_setup.h"
#include "game/level_flow/game_level.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/level_flow/level_loader.h"
#include "game/level_flow/levels.h"
#include "game/level_flow/progress_holder.h"
#include "game/player/player_character.h"
#include "game/player_data/abilities_holder.h"
#include "game/player_data/currency_holder.h"
#include "game/player_data/player.h"
#include "game/scenario/scenario_step.h"
#include "game/weapons/generic_weapon.h"

namespace game_loop_test {

inline constexpr const char* kTestModule = "Tests.GameLoop";

class GameLoopRoot : public kantrel::BaseInjectorSetup {
 public:
  /// What one BuildSetup made.
  struct Build {
    std::shared_ptr<Velmora::Player::Player> player;
    std::shared_ptr<AbilitiesHolder> abilities;
    std::shared_ptr<Velmora::Leveling::ProgressHolder> progress;
    std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet;
    std::shared_ptr<Velmora::Leveling::LevelLoader<GameLevel>> loader;
    std::shared_ptr<LevelCompletionHandler> handler;
  };
  /// Every build of the process since the last ClearBuilds, in order.
  static std::vector<Build>& Builds();
  static void ClearBuilds() { Builds().clear(); }

  /// Authored: the level catalogue.
  engine::Ref<Velmora::Leveling::Levels> levels;

 protected:
  void BuildSetup() override;
};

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
