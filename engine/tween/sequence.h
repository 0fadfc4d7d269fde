#pragma once
// Sequence: the handle of a sequence, a tween that plays other tweens on a timeline. Build it
// right after creating it, before the next tween update; once it has started it takes no more
// tweens. A tween added to a sequence leaves the tween system's own updates and is moved by the
// sequence alone; it must not have started (add tweens right after making them).
//
//   sequence_ = tween::NewSequence();
//   sequence_.Append(tween::Move(player, midPoint, 1.0f))
//       .Append(tween::Move(player, endPoint, 2.0f).SetEase(tween::Ease::Linear))
//       .Join(tween::LocalScale(marker, Vec3(1.2f), 0.5f));
//   sequence_.OnComplete([this] { Done(); });
//
// The sequence's hooks, loops, delay, update type and time mode are its own. A child keeps its
// easing, relative flag and hooks; its delay and loops make up its length on the timeline (set
// them before adding it; endless loops play once there); a speed-based child reads its duration
// as seconds; its own update type and time mode do not apply.

#include <functional>

#include "engine/tween/tween.h"

namespace engine::tween {

namespace detail {
class SequenceCore;
}

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

  /// Adds `tween` after everything on the timeline so far.
  Sequence& Append(const Tween& tween);
  /// Adds `tween` at the start time of the tween added last, so they play side by side.
  Sequence& Join(const Tween& tween);
  /// Adds `tween` at `seconds` from the start of the timeline.
  Sequence& Insert(float seconds, const Tween& tween);
  /// Adds a wait after everything on the timeline so far.
  Sequence& AppendInterval(float seconds);
  /// Moves everything on the timeline later by `seconds`.
  Sequence& PrependInterval(float seconds);
  /// Calls `call` when the timeline reaches its current end.
  Sequence& AppendCallback(std::function<void()> call);
  /// Calls `call` when the timeline reaches `seconds`.
  Sequence& InsertCallback(float seconds, std::function<void()> call);

  /// Number of tweens and callbacks on the timeline.
  int ChildCount() const;

 private:
  detail::SequenceCore* Seq() const;
};

}  // namespace engine::tween
