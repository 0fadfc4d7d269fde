#pragma once
// ParticleSimulation: the engine system that advances the particle effects of active objects
// once per frame, after LateUpdate.

#include <memory>
#include <vector>

#include "engine/runtime/engine.h"

namespace engine {

class ParticleEffect;

class ParticleSimulation : public EngineSystem {
 public:
  explicit ParticleSimulation(Engine& engine);

  void RunPhase(Phase phase) override;
  /// Takes an effect along (called when it is enabled; adding twice is harmless).
  void Add(ParticleEffect& effect);
  int Count() const;

 private:
  struct Entry {
    ParticleEffect* effect;
    std::shared_ptr<ObjectControl> control;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
