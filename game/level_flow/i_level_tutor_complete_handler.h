#pragma once
// ILevelTutorCompleteHandler: a hook the game loop calls, in list order, when the player taps
// the tutorial screen.

namespace GameLoopHandlers {

class ILevelTutorCompleteHandler {
 public:
  virtual ~ILevelTutorCompleteHandler() = default;
  virtual void Handle() = 0;
};

}  // namespace GameLoopHandlers
