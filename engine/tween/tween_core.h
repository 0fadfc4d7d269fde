#pragma once
// TweenCore: the state of one tween, shared by its handles (Tween), the tween system that
// advances it and, for a tween inside a sequence, that sequence. Game code never touches it;
// it uses the Tween handle.
//
// Time model. A tween runs its delay once, then `loops` loops of `duration` seconds each
// (endless when loops is -1). Its position is `elapsed`, the seconds since its (re)start, delay
// included. GotoElapsed puts it at any position, forward or back; the system moves standalone
// tweens forward by the frame's delta, a sequence moves its children. The start value is read
// when the delay has passed (startup), so a tween that waits picks up where the value is then.
//
// Hooks, in the order they fire within one move: loop ends passed (loop call, step complete),
// then the new value is applied and `onUpdate` fires, then, when the last loop ends, the loop
// call, step complete, `onComplete`, and with auto-kill the kill (`onKill`). A hook may kill,
// restart or complete its own tween; the move then stops where the hook left it.
//
// Death. A tween dies when it is killed (with `onKill`), or silently when the object it drives
// (`target`) or its owner (`link`) is destroyed: no hook runs then, since the hooks usually
// belong to that object. A dead tween lets go of its hooks (and what they hold).

#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_options.h"

namespace engine::tween::detail {

/// A callback with a version, so that a hook replaced while it runs stays replaced.
struct Hook {
  std::function<void()> fn;
  unsigned version = 0;
  void Set(std::function<void()> f) {
    fn = std::move(f);
    ++version;
  }
};

class TweenCore {
 public:
  TweenCore() = default;
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // ---- settings, meant to be set before the tween starts ----------------------------------
  /// Seconds per loop; for a speed-based tween, units per second until startup turns it into
  /// seconds.
  float duration = 0;
  float delay = 0;
  /// Number of loops; -1 for endless. 0 counts as 1.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  UpdateType updateType = UpdateType::Normal;
  TimeMode timeMode = TimeMode::Scaled;
  bool autoKill = true;
  bool speedBased = false;
  bool relative = false;
  /// The object the tween drives (set by the shortcuts); the tween dies silently without it.
  std::shared_ptr<ObjectControl> target;
  /// The owner the tween is linked to; the tween dies silently with it.
  std::shared_ptr<ObjectControl> link;
  /// The hooks, allocated on first use: most tweens have none or one, and a small core keeps
  /// the system's walk over thousands of tweens in cache.
  struct Hooks {
    Hook onStart, onUpdate, onStepComplete, onComplete, onKill;
    /// Called at the end of every loop before `onStepComplete` (delayed calls, callbacks).
    Hook onLoopEnd;
  };
  Hooks& MutableHooks() {
    if (!hooks_) hooks_ = std::make_unique<Hooks>();
    return *hooks_;
  }
  /// Frame of the engine clock in which the tween was handed to the system.
  long long createdFrame = -1;

  // ---- state -------------------------------------------------------------------------------
  /// Killed, or its target or owner is gone. A dead tween never runs again.
  bool IsDead() const {
    return killed_ || (target && target->object == nullptr) || (link && link->object == nullptr);
  }
  /// Not dead, and, inside a sequence, that sequence is active too.
  bool IsActive() const;
  /// Active, not paused, not complete (inside a sequence: the sequence is playing).
  bool IsPlaying() const;
  bool IsStarted() const { return started_; }
  bool IsComplete() const { return complete_; }
  bool IsPaused() const { return paused_; }
  /// Belongs to a sequence, which alone moves it.
  bool IsNested() const { return nested_; }
  double Elapsed() const { return elapsed_; }
  long long CompletedLoops() const { return completedLoops_; }
  /// Loops as they will run: -1 for endless (a zero-duration tween never loops endlessly).
  int EffectiveLoops() const;
  /// Delay plus every loop; infinite for endless loops.
  double FullDuration() const;

  // ---- control -----------------------------------------------------------------------------
  /// Moves a standalone tween forward by `dt` seconds (nothing when paused, complete or dead).
  void Advance(double dt);
  /// Puts the tween at `elapsed` seconds since its start (clamped to its full duration).
  void GotoElapsed(double elapsed);
  /// Back to the start value and position 0, without hooks; a tween that has not started yet
  /// only resets its position.
  void Rewind();
  /// Rewinds and plays from the start (delay included).
  void Restart();
  /// Jumps to the end of the last loop (for endless loops: of the current one), firing the
  /// completion hooks.
  void Complete();
  /// Kills the tween: with `complete`, completes it first. Fires `onKill`.
  void Kill(bool complete);
  /// Kills without any hook.
  void DieSilently();
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }
  /// Makes this tween a child of `parent` (a sequence).
  void SetParent(const std::shared_ptr<TweenCore>& parent);
  /// The sequence this tween belongs to, while it lives.
  std::shared_ptr<TweenCore> Parent() const { return parent_.lock(); }

 protected:
  /// Reads the start value and prepares the run; false when the target is gone.
  virtual bool Startup() { return true; }
  /// Shows the state at `fraction` of the way from start (0) to end (1), before easing.
  virtual void Apply(double fraction) { (void)fraction; }
  /// Shows the start state again (sequences rewind their children).
  virtual void ApplyRewind() { Apply(0.0); }
  /// Whether a restarting loop must rewind through ApplyRewind (sequences).
  virtual bool RewindsAtLoopEnd() const { return false; }
  /// Called once when the tween dies; `silent` deaths fire no hooks.
  virtual void OnDeath(bool silent) { (void)silent; }

  /// Calls a hook, logging an exception instead of letting it out.
  void Invoke(Hook Hooks::*which) {
    if (hooks_) InvokeHook((*hooks_).*which);
  }
  /// Changes whenever the tween is moved, rewound or restarted; a move that finds it changed
  /// after a hook stops.
  unsigned Generation() const { return generation_; }

 private:
  void InvokeHook(Hook& hook);
  /// Drops the hooks of a dead tween once none of them runs: a hook may hold a handle of its
  /// own tween, and that cycle must not keep the tween alive.
  void ReleaseHooksIfIdle();
  bool Stale(unsigned generation) const { return generation != generation_ || IsDead(); }
  /// Fires the hooks of a loop end; false when a hook stopped the move.
  bool FireLoopEnd(unsigned generation);
  double LoopFraction(long long loop, double inLoop) const;
  double LoopEndFraction(long long loop) const;

  double elapsed_ = 0;
  long long completedLoops_ = 0;
  unsigned generation_ = 0;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
  bool paused_ = false;
  bool nested_ = false;
  std::weak_ptr<TweenCore> parent_;
  std::unique_ptr<Hooks> hooks_;
  int invoking_ = 0;  // hooks of this tween running now (a hook may trigger another)
};

}  // namespace engine::tween::detail
