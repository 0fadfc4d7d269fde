#pragma once
// InjectorSetup: the game's composition root. The scene pass builds it at every scene start,
// before any component is injected. In this order it binds the shop window as the skin selector,
// creates the save sections (a new Player and the abilities, progress and coin holders, which
// read the stored document as they join the Player), binds the end screens, the levels map, the
// tutorial screen, the tap handler, the player's weapon, the tutorial overlay, the settings and
// consent windows, fills the game loop's hook lists (level start: map, shop button, coin view
// shown; tutorial tap: the same hidden; level end: coin view shown), binds the character, a new
// level loader, the lobby, a new level completion handler and the camera rig.
//
// Each single component is the first that the scene query finds. A scene without one of them
// ends the composition at that step with an EngineError naming the type: the later bindings are
// not made and, the failure ending the scene pass, no component is injected.
//
// What one build made stays readable through the accessors (for the executable and tests); a
// scene reload brings a fresh root that builds everything again.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/injection/base_injector_setup.h"
#include "game/level_flow/game_level.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/level_flow/level_loader.h"
#include "game/level_flow/levels.h"
#include "game/level_flow/progress_holder.h"
#include "game/player_data/abilities_holder.h"
#include "game/player_data/currency_holder.h"
#include "game/player_data/player.h"

class InjectorSetup : public kantrel::BaseInjectorSetup {
 public:
  /// Authored: the level catalogue.
  engine::Ref<Velmora::Leveling::Levels> levels;

  /// One single component that the composition takes from the scene.
  struct SingleComponent {
    /// The registered type name ("Ui.ShopWindow").
    std::string typeName;
    /// The step of the composition that takes it.
    int step = 0;
    /// Whether a component is one (of the type or derived from it).
    std::function<bool(const engine::Component&)> matches;
  };
  /// The single components that BuildSetup takes, in the order it takes them. A scene without
  /// one of them cannot be composed; with two, the first found is taken.
  static const std::vector<SingleComponent>& SingleComponents();

  // What the last build made (null before the first build, and from the failed step on).
  const std::shared_ptr<Velmora::Player::Player>& GetPlayer() const { return player_; }
  const std::shared_ptr<AbilitiesHolder>& GetAbilitiesHolder() const { return abilities_; }
  const std::shared_ptr<Velmora::Leveling::ProgressHolder>& GetProgressHolder() const {
    return progress_;
  }
  const std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder>& GetCurrencyHolder() const {
    return wallet_;
  }
  const std::shared_ptr<Velmora::Leveling::LevelLoader<GameLevel>>& GetLevelLoader() const {
    return levelLoader_;
  }
  const std::shared_ptr<LevelCompletionHandler>& GetLevelCompletionHandler() const {
    return completionHandler_;
  }

 protected:
  void BuildSetup() override;

 private:
  /// The scene's single T: the first the scene query finds. Throws EngineError naming the type
  /// and the composition step when there is none.
  template <class T>
  static T& Single(int step);

  std::shared_ptr<Velmora::Player::Player> player_;
  std::shared_ptr<AbilitiesHolder> abilities_;
  std::shared_ptr<Velmora::Leveling::ProgressHolder> progress_;
  std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet_;
  std::shared_ptr<Velmora::Leveling::LevelLoader<GameLevel>> levelLoader_;
  std::shared_ptr<LevelCompletionHandler> completionHandler_;
};
