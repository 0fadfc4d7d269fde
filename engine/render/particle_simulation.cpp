/*
 * Keeps the enabled effects with their control blocks and, once per frame after LateUpdate, drops
 * the dead or inactive ones and advances the others by the frame's delta time.
 */
#include "engine/render/particle_simulation.h"

#include <algorithm>

#include "engine/render/particle_effect.h"
#include "engine/runtime/time.h"

namespace engine {

ParticleSimulation::ParticleSimulation(Engine&) {}

void ParticleSimulation::Add(ParticleEffect& effect) {
  // A dead entry may hold the address of a new effect, so only a living match counts as a
  // duplicate.
  for (const Entry& e : entries_)
    if (e.effect == &effect && IsAlive(e.control)) return;
  entries_.push_back({&effect, effect.Control()});
}

int ParticleSimulation::Count() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const Entry& e) { return IsAlive(e.control); }));
}

void ParticleSimulation::RunPhase(Phase phase) {
  if (phase != Phase::AfterLateUpdate) return;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) {
                                  return !IsAlive(e.control) || !e.effect->IsActiveAndEnabled();
                                }),
                 entries_.end());
  const float dt = Time::DeltaTime();
  // Simulating from a copy lets entries_ change meanwhile; each entry is tested again because an
  // earlier effect may have ended it.
  const std::vector<Entry> snapshot = entries_;
  for (const Entry& e : snapshot) {
    if (!IsAlive(e.control) || !e.effect->IsActiveAndEnabled()) continue;
    e.effect->Simulate(dt);
  }
}

}  // namespace engine
