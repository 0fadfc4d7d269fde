#pragma once
// SequenceCore: a tween whose value is a timeline of child tweens. Children are laid out when
// they are added (append: after everything so far; join: beside the last one added; insert: at
// a given time); the sequence's duration is the end of its timeline. Moving the sequence moves
// its children to the matching local positions, in order of their start times when going
// forward and in reverse when going back, so a child reads its start value only when the
// timeline first reaches it. A restarting loop rewinds every child; a back-and-forth loop plays
// the timeline backward. Sequences ease linearly unless told otherwise.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween_core.h"

namespace engine::tween::detail {

class SequenceCore final : public TweenCore, public std::enable_shared_from_this<SequenceCore> {
 public:
  SequenceCore();

  /// Adds `child` at `at` seconds of the timeline. Refused, with a warning, once the sequence
  /// has started, or for a child that is dead, has started, or belongs to a sequence already.
  bool Insert(double at, const std::shared_ptr<TweenCore>& child);
  bool Append(const std::shared_ptr<TweenCore>& child);
  /// Adds `child` at the start time of the child added last.
  bool Join(const std::shared_ptr<TweenCore>& child);
  void AppendInterval(float seconds);
  /// Moves everything on the timeline later by `seconds`.
  void PrependInterval(float seconds);
  void InsertCallback(double at, std::function<void()> call);

  int ChildCount() const { return static_cast<int>(items_.size()); }

 protected:
  bool Startup() override;
  void Apply(double fraction) override;
  void ApplyRewind() override;
  bool RewindsAtLoopEnd() const override { return true; }
  void OnDeath(bool silent) override;

 private:
  struct Item {
    double start = 0;
    double span = 0;
    std::shared_ptr<TweenCore> tween;
    bool visited = false;  // moved since the last rewind
    double local = 0;      // the child's position at the last move
  };

  bool CanTake(const std::shared_ptr<TweenCore>& child) const;
  void SeekTo(double time);

  std::vector<Item> items_;
  double position_ = 0;
  double lastStart_ = 0;
};

}  // namespace engine::tween::detail
