#pragma once
// ILevelStartHandler: a hook the game loop calls when a level starts (after its tutorial screen
// is shown).

namespace GameLoopHandlers {

class ILevelStartHandler {
 public:
  virtual ~ILevelStartHandler() = default;
  virtual void Handle() = 0;
};

}  // namespace GameLoopHandlers
