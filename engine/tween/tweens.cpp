/*
 * Builds tween cores, hands them to the current TweenSystem and returns handles to them; the bulk
 * functions forward to the same system.
 */
#include "engine/tween/tweens.h"

#include "engine/core/object.h"
#include "engine/tween/sequence_core.h"
#include "engine/tween/tween_system.h"

namespace engine::tween {

Tween detail::Play(std::shared_ptr<TweenCore> core) {
  // Add gets a copy of the pointer, so system and handle share the core.
  TweenSystem::Current().Add(core);
  return Tween(std::move(core));
}

Tween detail::Play(std::shared_ptr<TweenCore> core, const Object& target) {
  core->target = target.Control();
  return Play(std::move(core));
}

Sequence NewSequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  TweenSystem::Current().Add(core);
  return Sequence(std::move(core));
}

// The wait is the loop's duration, not its delay, and the call sits on the loop end, which leaves
// `onComplete` free for the caller. A negative delay becomes 0 and fires at the first update.
Tween DelayedCall(float delay, std::function<void()> call, TimeMode mode) {
  auto core = std::make_shared<detail::TweenCore>();
  core->duration = delay > 0 ? delay : 0.0f;
  core->ease = Ease::Linear;
  core->timeMode = mode;
  core->MutableHooks().onLoopEnd.Set(std::move(call));
  return detail::Play(std::move(core));
}

int KillAll(bool complete) {
  return TweenSystem::Current().KillAll(complete);
}

int KillTweensOf(const Object& object, bool complete) {
  return TweenSystem::Current().KillTweensOf(object, complete);
}

int ActiveTweenCount() {
  return TweenSystem::Current().ActiveCount();
}

}  // namespace engine::tween
