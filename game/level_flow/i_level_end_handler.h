#pragma once
// ILevelEndHandler: a hook the game loop calls with the level's result when the level ends.

#include "game/level_flow/level_completion_handler.h"

namespace GameLoopHandlers {

class ILevelEndHandler {
 public:
  virtual ~ILevelEndHandler() = default;
  virtual void Handle(const LevelCompletionHandler::LevelFinishResult& result) = 0;
};

}  // namespace GameLoopHandlers
