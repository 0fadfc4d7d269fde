#pragma once
// AnimationSystem: the engine system that advances the enabled animation controllers of active
// objects in the animation phase of every frame, in the order they were enabled.

#include <memory>
#include <vector>

#include "engine/runtime/engine.h"

namespace engine {

class AnimationController;

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& engine);

  void RunPhase(Phase phase) override;
  /// Adds a controller to the phase (called when it is enabled; adding twice is harmless).
  void Add(AnimationController& controller);

  /// Number of controllers currently taken along (live entries only).
  int Count() const;

 private:
  struct Entry {
    AnimationController* controller;
    std::shared_ptr<ObjectControl> control;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
