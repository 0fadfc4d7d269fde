#pragma once
// Tween: the handle of a running tween (a value tween, a sequence or a delayed call). Handles
// are cheap to copy and share one tween; they stay safe after the tween has died, when every
// query says "not active" and every control call does nothing. A default handle refers to no
// tween at all ("none").
//
// A new tween plays at once: it is advanced by the tween system in the next tween update (for a
// tween made during a frame, the update of that same frame, which moves it by nothing yet), so
// a tween of zero duration completes at the next tween update, never inside the call that made
// it. Settings (ease, loops, delay, hooks, ...) are meant to be given right after creation,
// before that first update:
//
//   tween_ = tween::Move(transform, target, 0.5f)
//                .SetEase(tween::Ease::Linear)
//                .OnComplete([this] { Done(); });
//
// A tween inside a sequence is moved by its sequence alone: Kill, Complete, Pause, Play and
// Restart on it do nothing; control the sequence instead.

#include <functional>
#include <memory>

#include "engine/tween/ease.h"
#include "engine/tween/tween_options.h"

namespace engine {
class Object;
}

namespace engine::tween {

namespace detail {
class TweenCore;
}

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  // ---- settings (each returns the handle for chaining) -------------------------------------
  /// The easing of every loop (default: out-quad; sequences: linear).
  Tween& SetEase(Ease ease);
  /// `loops` loops (-1: endless; 0 counts as 1), each restarting or going back and forth. The
  /// count cannot change once the tween is inside a sequence.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Seconds to wait before the first loop; the start value is read when the wait is over.
  /// Cannot change once the tween is inside a sequence.
  Tween& SetDelay(float seconds);
  /// Reads the duration given at creation as a speed (units, or degrees for rotations, per
  /// second); the duration follows from the distance when the tween starts. A zero speed gives
  /// a zero duration. Ignored for tweens inside a sequence.
  Tween& SetSpeedBased(bool speedBased = true);
  /// Makes the end value an offset from the start value.
  Tween& SetRelative(bool relative = true);
  /// Normal frame updates (default) or physics steps.
  Tween& SetUpdate(UpdateType type);
  /// Scaled time (default) or real time. Physics-step tweens always advance by the fixed step.
  Tween& SetTimeMode(TimeMode mode);
  /// Whether the tween dies when it completes (default true). A tween kept alive stays active
  /// and can be restarted.
  Tween& SetAutoKill(bool autoKill);
  /// Links the tween to `owner`: it dies silently (no hook) when the owner is destroyed.
  Tween& SetLink(const Object& owner);

  // ---- hooks (each replaces the previous one of its kind; a dead tween takes none) -----------
  // A hook may hold a handle of its own tween: the tween lets go of its hooks when it dies.
  /// When the delay is over and the start value has been read.
  Tween& OnStart(std::function<void()> call);
  /// After every move that applied a value.
  Tween& OnUpdate(std::function<void()> call);
  /// At the end of every loop, the last included.
  Tween& OnStepComplete(std::function<void()> call);
  /// When the last loop ends (also through Complete or Kill(true)); not on a plain kill.
  Tween& OnComplete(std::function<void()> call);
  /// When the tween is killed, by a call or by auto-kill after completing; not when it dies
  /// with its target or owner.
  Tween& OnKill(std::function<void()> call);

  // ---- control -------------------------------------------------------------------------------
  /// Kills the tween; with `complete`, it first jumps to its end and fires its completion.
  void Kill(bool complete = false);
  /// Jumps to the end (of the current loop for endless loops) and completes.
  void Complete();
  void Pause();
  /// Resumes a paused tween.
  void Play();
  /// Back to the start value, then plays from the start, delay included.
  void Restart();

  // ---- queries -------------------------------------------------------------------------------
  /// Refers to a tween (alive or not).
  bool IsSet() const { return core_ != nullptr; }
  /// Not killed, its target and owner alive (a completed tween without auto-kill stays active).
  bool IsActive() const;
  /// Active, not paused and not complete; true during the delay.
  bool IsPlaying() const;
  /// Has run to its end (stays true after auto-kill).
  bool IsComplete() const;
  /// Seconds per loop (for a speed-based tween, known once it has started).
  float Duration() const;
  /// Seconds since the start, delay included.
  float Elapsed() const;
  int CompletedLoops() const;
  /// Forgets the tween (does not kill it).
  void Reset() { core_.reset(); }

  bool operator==(const Tween& other) const { return core_ == other.core_; }
  const std::shared_ptr<detail::TweenCore>& Core() const { return core_; }

 protected:
  /// The tween when this handle may control it (alive and not inside a sequence), else null.
  std::shared_ptr<detail::TweenCore> Controllable() const;

  std::shared_ptr<detail::TweenCore> core_;
};

}  // namespace engine::tween
