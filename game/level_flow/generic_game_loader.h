#pragma once
// GameLoader<T>: the framework's base of the game loop, generic over the game's level type T.
// It holds the three hook lists that the composition root fills during the scene pass, the level
// loader and the level completion handler. The handler's report reaches the virtual
// OnLevelFinished, which the game's own loader overrides; the base does nothing with it.
//
// (The game's component is the non-generic GameLoader in game_loader.h; this file is named
// apart from it.)

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "game/level_flow/a_level.h"
#include "game/level_flow/i_level_end_handler.h"
#include "game/level_flow/i_level_start_handler.h"
#include "game/level_flow/i_level_tutor_complete_handler.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/level_flow/level_loader.h"

namespace Velmora::Leveling {

template <class T>
class GameLoader : public engine::Behaviour {
  static_assert(std::is_base_of_v<ALevel, T>, "GameLoader<T>: T must derive from ALevel");

 public:
  using LevelFinishResult = LevelCompletionHandler::LevelFinishResult;

  /// Called with the result at every level end, in list order.
  std::vector<std::shared_ptr<GameLoopHandlers::ILevelEndHandler>> LevelEndHandlers;
  /// Called at every level start, in list order.
  std::vector<std::shared_ptr<GameLoopHandlers::ILevelStartHandler>> LevelStartHandlers;
  /// Called at the tap on the tutorial screen, in list order.
  std::vector<std::shared_ptr<GameLoopHandlers::ILevelTutorCompleteHandler>>
      LevelTutorCompleteHandlers;

  /// Keeps both and listens to the handler's OnLevelFinished. Injecting again (the container
  /// injects a loader once for each injectable type it is) moves the subscription to the new
  /// handler instead of adding a second one, so one report reaches OnLevelFinished once.
  void Inject(std::shared_ptr<LevelLoader<T>> loader,
              std::shared_ptr<LevelCompletionHandler> handler) {
    if (handler != completionHandler_) {
      StopListening();
      completionHandler_ = std::move(handler);
      if (completionHandler_ != nullptr)
        completionHandler_->OnLevelFinished.Subscribe(this, &GameLoader::OnLevelFinished);
    }
    levelLoader_ = std::move(loader);
  }

  /// The level end, as the completion handler reports it. Does nothing here.
  virtual void OnLevelFinished(const LevelFinishResult& result) { static_cast<void>(result); }

  const std::shared_ptr<LevelLoader<T>>& GetLevelLoader() const { return levelLoader_; }
  const std::shared_ptr<LevelCompletionHandler>& GetCompletionHandler() const {
    return completionHandler_;
  }

  /// Stops listening to the completion handler, which outlives the scene's components.
  void OnDestroy() override { StopListening(); }

 protected:
  std::shared_ptr<LevelLoader<T>> levelLoader_;
  std::shared_ptr<LevelCompletionHandler> completionHandler_;

 private:
  void StopListening() {
    if (completionHandler_ != nullptr)
      completionHandler_->OnLevelFinished.Unsubscribe(this, &GameLoader::OnLevelFinished);
  }
};

}  // namespace Velmora::Leveling
