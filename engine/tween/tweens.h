#pragma once
// The entry points of the tween module: value tweens through a getter and a setter, sequences,
// delayed calls and kills. The shortcuts for transforms and other engine services are in
// transform_tweens.h, render_tweens.h, animation_tweens.h, physics_tweens.h and ui_tweens.h;
// tweens authored in content are TweenAnimation components (tween_animation.h). Handles are
// described in tween.h and sequence.h, timing in tween_system.h. Every call works on the tween
// system of the running engine.

#include <functional>
#include <type_traits>

#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_options.h"
#include "engine/tween/value_tween_core.h"

namespace engine {
class Object;
}

namespace engine::tween {

namespace detail {
/// Hands `core` to the running engine's tween system and returns its handle.
Tween Play(std::shared_ptr<TweenCore> core);
/// The same for a tween that drives `target`: it dies silently with it, so its getter and
/// setter may hold `target` by pointer.
Tween Play(std::shared_ptr<TweenCore> core, const Object& target);
/// A value tween of `target` through a getter and a setter.
template <class T>
Tween PlayValue(const Object& target, std::function<T()> getter,
                std::function<void(const T&)> setter, const T& end, float duration) {
  return Play(
      std::make_shared<ValueTweenCore<T>>(std::move(getter), std::move(setter), end, duration),
      target);
}
}  // namespace detail

/// A tween of a value from what `getter` returns when the tween starts (after its delay) to
/// `end` over `duration` seconds, writing every step through `setter`. T is float, Vec2, Vec3,
/// Vec4, Color or Quat; it is deduced from `end`.
template <class T>
Tween To(std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
  static_assert(detail::kTweenable<T>, "tweens take float, Vec2, Vec3, Vec4, Color or Quat values");
  return detail::Play(std::make_shared<detail::ValueTweenCore<T>>(
      std::move(getter), std::move(setter), end, duration));
}

/// A new, empty sequence (see sequence.h). An empty sequence completes at the next update.
Sequence NewSequence();

/// Calls `call` after `delay` seconds of scaled or real time. The delayed call is a tween: it
/// can be killed, and it reports playing until it has fired.
Tween DelayedCall(float delay, std::function<void()> call, TimeMode mode = TimeMode::Scaled);

/// Kills every tween; with `complete`, completing each first. Returns how many were killed.
int KillAll(bool complete = false);
/// Kills every tween that drives `object` (a shortcut's target) or is linked to it.
int KillTweensOf(const Object& object, bool complete = false);
/// Number of tweens the system runs (tweens inside sequences not counted).
int ActiveTweenCount();

}  // namespace engine::tween
