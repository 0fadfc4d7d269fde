#pragma once
// SceneLoadCounter: an engine system that counts the scenes an engine has loaded (the first one
// and every reload), so that code outside the game can tell that the scene it looked at is gone.

#include "engine/runtime/engine.h"

namespace app {

class SceneLoadCounter : public engine::EngineSystem {
 public:
  explicit SceneLoadCounter(engine::Engine&) {}

  void OnSceneLoaded(engine::Scene&) override { ++loads_; }
  /// Scenes loaded since the counter was made.
  int Loads() const { return loads_; }

 private:
  int loads_ = 0;
};

}  // namespace app
