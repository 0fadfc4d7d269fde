#include "engine/tween/tween_core.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/log.h"

namespace engine::tween::detail {

namespace {
// Frame deltas are floats summed in double; a loop that ends within this margin has ended.
constexpr double kEndMargin = 1e-5;

// floor(loopsDone) as a count. The position is never negative here, and for a non-negative
// value below 2^63 the conversion's truncation is the floor: this saves a call into the maths
// library on every tween's every frame (targets without SSE4.1 have no floor instruction).
long long LoopsStarted(double loopsDone) {
  if (loopsDone >= 0.0 && loopsDone < 9.0e18) return static_cast<long long>(loopsDone);
  return static_cast<long long>(std::floor(loopsDone));
}
}  // namespace

bool TweenCore::IsActive() const {
  if (IsDead()) return false;
  if (!nested_) return true;
  const std::shared_ptr<TweenCore> parent = parent_.lock();
  return parent && parent->IsActive();
}

bool TweenCore::IsPlaying() const {
  if (!IsActive() || complete_) return false;
  if (!nested_) return !paused_;
  const std::shared_ptr<TweenCore> parent = parent_.lock();
  return parent && parent->IsPlaying();
}

// An endless loop of no length would never get anywhere, so it counts as one loop; this also keeps
// GotoElapsed from dividing by zero.
int TweenCore::EffectiveLoops() const {
  if (loops < 0) return duration > 0 ? -1 : 1;
  return std::max(loops, 1);
}

double TweenCore::FullDuration() const {
  const int n = EffectiveLoops();
  if (n < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(delay) + static_cast<double>(std::max(duration, 0.0f)) * n;
}

void TweenCore::SetParent(const std::shared_ptr<TweenCore>& parent) {
  nested_ = true;
  parent_ = parent;
  // A sequence lays its children out on its timeline when they are added, so a child's length
  // must be known then: speeds are not turned into durations and endless loops play once.
  speedBased = false;
  if (loops < 0) loops = 1;
}

void TweenCore::Advance(double dt) {
  if (paused_ || complete_ || nested_ || IsDead()) return;
  GotoElapsed(elapsed_ + dt);
}

// Loops count from 0, so under Yoyo the odd ones run backward: a quarter into loop 1 gives 0.75.
double TweenCore::LoopFraction(long long loop, double inLoop) const {
  return (loopType == LoopType::Yoyo && (loop & 1) != 0) ? 1.0 - inLoop : inLoop;
}

double TweenCore::LoopEndFraction(long long loop) const {
  return (loopType == LoopType::Yoyo && (loop & 1) != 0) ? 0.0 : 1.0;
}

bool TweenCore::FireLoopEnd(unsigned generation) {
  Invoke(&Hooks::onLoopEnd);
  if (Stale(generation)) return false;
  Invoke(&Hooks::onStepComplete);
  return !Stale(generation);
}

void TweenCore::GotoElapsed(double e) {
  if (IsDead()) return;
  const unsigned generation = ++generation_;
  if (!(e > 0)) e = 0;

  if (e < delay) {
    if (started_ && elapsed_ >= delay) ApplyRewind();
    completedLoops_ = 0;
    complete_ = false;
    elapsed_ = e;
    return;
  }
  if (!started_) {
    if (!Startup()) {
      DieSilently();
      return;
    }
    started_ = true;
    Invoke(&Hooks::onStart);
    if (Stale(generation)) return;
  }

  const int loopCount = EffectiveLoops();
  const double d = std::max(static_cast<double>(duration), 0.0);
  double pos = e - delay;
  bool completing = false;
  if (loopCount >= 0 && pos >= d * loopCount - kEndMargin) {
    completing = true;
    pos = d * loopCount;
  }
  long long loop = 0;
  double inLoop = 1.0;
  if (completing) {
    loop = loopCount - 1;
  } else {
    const double loopsDone = pos / d;
    loop = LoopsStarted(loopsDone);
    inLoop = std::clamp(loopsDone - static_cast<double>(loop), 0.0, 1.0);
  }
  elapsed_ = delay + pos;

  // Loop ends passed on the way (not the last one, which completes the tween below).
  if (loop < completedLoops_) {
    completedLoops_ = loop;
    complete_ = false;
  }
  while (completedLoops_ < loop) {
    const long long k = completedLoops_;
    Apply(LoopEndFraction(k));
    completedLoops_ = k + 1;
    if (!FireLoopEnd(generation)) return;
    if (loopType == LoopType::Restart && RewindsAtLoopEnd()) ApplyRewind();
  }
  if (!completing) complete_ = false;

  Apply(completing ? LoopEndFraction(loop) : LoopFraction(loop, inLoop));
  Invoke(&Hooks::onUpdate);
  if (Stale(generation)) return;

  if (completing && !complete_) {
    completedLoops_ = loopCount;
    if (!FireLoopEnd(generation)) return;
    complete_ = true;
    Invoke(&Hooks::onComplete);
    if (Stale(generation)) return;
    if (autoKill && !nested_) Kill(false);
  }
}

// `started_` stays set, so the start value is not read again on a replay.
void TweenCore::Rewind() {
  ++generation_;
  if (started_ && !IsDead()) ApplyRewind();
  elapsed_ = 0;
  completedLoops_ = 0;
  complete_ = false;
}

void TweenCore::Restart() {
  if (IsDead()) return;
  Rewind();
  paused_ = false;
}

void TweenCore::Complete() {
  if (IsDead()) return;
  // An endless tween is given a last loop first: with 4 loops done, `loops` becomes 5.
  if (EffectiveLoops() < 0)
    loops = static_cast<int>(std::min<long long>(completedLoops_ + 1, 1 << 30));
  GotoElapsed(std::numeric_limits<double>::infinity());
}

void TweenCore::Kill(bool complete) {
  if (IsDead()) {
    DieSilently();  // gone with its target or owner: only the clean-up is left
    return;
  }
  if (complete) {
    Complete();
    // Auto-kill may have ended it inside Complete, with `onKill` already fired.
    if (IsDead()) return;
  }
  killed_ = true;
  OnDeath(false);
  Invoke(&Hooks::onKill);
  ReleaseHooksIfIdle();
}

// May be called repeatedly: OnDeath runs once, and hooks that were still running last time get
// another chance to be freed.
void TweenCore::DieSilently() {
  if (!killed_) {
    killed_ = true;
    OnDeath(true);
  }
  ReleaseHooksIfIdle();
}

void TweenCore::ReleaseHooksIfIdle() {
  if (invoking_ > 0 || !hooks_) return;
  // Destroyed last: the hooks may hold the last handle of this tween.
  std::unique_ptr<Hooks> dying = std::move(hooks_);
}

void TweenCore::InvokeHook(Hook& hook) {
  if (!hook.fn) return;
  const unsigned version = hook.version;
  // The callable is moved out so that a hook replacing itself does not destroy the function being
  // run. It goes back only if the version is unchanged, so a Set made during the call wins.
  std::function<void()> fn = std::move(hook.fn);
  hook.fn = nullptr;
  ++invoking_;
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(e.what());
  } catch (...) {
    Log::Error("Unknown exception in a tween callback");
  }
  --invoking_;
  if (hook.version == version) hook.fn = std::move(fn);
  if (killed_) ReleaseHooksIfIdle();
}

}  // namespace engine::tween::detail
