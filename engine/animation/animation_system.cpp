/*
 * Keeps the list of enabled controllers and advances each once per animation phase. Every entry
 * pairs a raw pointer with a shared control block, and the block must be found alive before the
 * pointer is used. Entries leave the list only in RunPhase, so Count filters out dead ones itself.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animation_controller.h"
#include "engine/runtime/time.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine&) {}

void AnimationSystem::Add(AnimationController& controller) {
  // Liveness is part of the match because a new controller can occupy the address of a destroyed
  // one; the stale entry must not keep it out.
  for (const Entry& e : entries_)
    if (e.controller == &controller && IsAlive(e.control)) return;
  entries_.push_back({&controller, controller.Control()});
}

int AnimationSystem::Count() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const Entry& e) { return IsAlive(e.control); }));
}

void AnimationSystem::RunPhase(Phase phase) {
  if (phase != Phase::Animation) return;
  // Controllers that are gone or switched off leave the list; OnEnable brings them back.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) {
                                  return !IsAlive(e.control) || !e.controller->IsActiveAndEnabled();
                                }),
                 entries_.end());
  // Advancing a controller can run event receivers, which may enable others and so call Add.
  // Iterating over a copy keeps that growth from invalidating the loop; newcomers start in the
  // next animation phase.
  const std::vector<Entry> snapshot = entries_;
  const float scaled = Time::DeltaTime();
  const float real = Time::UnscaledDeltaTime();
  for (const Entry& e : snapshot) {
    // Checked again because a controller advanced earlier in this loop may have destroyed or
    // disabled this one.
    if (!IsAlive(e.control) || !e.controller->IsActiveAndEnabled()) continue;
    AnimationController& c = *e.controller;
    Engine::Guard(c, "Animation",
                  [&c, scaled, real] { c.Advance(c.unscaledTime ? real : scaled); });
  }
}

}  // namespace engine
