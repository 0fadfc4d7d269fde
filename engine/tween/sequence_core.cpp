/*
 * Lays child tweens out on a timeline and moves them along it. Tweens and callbacks both enter
 * through Insert, which extends the duration; Startup sorts them, and Apply turns the eased
 * fraction into a time for SeekTo. Each item remembers whether and where its child was last moved,
 * so repeated positions are skipped and a rewind touches only children that have moved.
 */
#include "engine/tween/sequence_core.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"

namespace engine::tween::detail {

SequenceCore::SequenceCore() {
  ease = Ease::Linear;
}

bool SequenceCore::CanTake(const std::shared_ptr<TweenCore>& child) const {
  if (IsStarted() || Elapsed() > 0 || IsDead()) {
    Log::Warning("Tween: a sequence takes no more tweens once it has started");
    return false;
  }
  if (!child) return false;
  if (child->IsNested()) {
    Log::Warning("Tween: the tween belongs to a sequence already");
    return false;
  }
  if (child->IsDead()) {
    Log::Warning("Tween: a dead tween cannot join a sequence");
    return false;
  }
  if (child->IsStarted() || child->Elapsed() > 0) {
    Log::Warning("Tween: a tween that has started cannot join a sequence");
    return false;
  }
  // Walks up from this sequence through its parents. If A holds B, adding A to B is refused,
  // because the walk from B reaches A.
  for (std::shared_ptr<const TweenCore> p = shared_from_this(); p; p = p->Parent()) {
    if (p == child) {
      Log::Warning("Tween: a sequence cannot contain itself");
      return false;
    }
  }
  return true;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& child) {
  if (!CanTake(child)) return false;
  child->SetParent(shared_from_this());
  Item item;
  item.start = std::max(at, 0.0);
  item.span = child->FullDuration();
  item.tween = child;
  items_.push_back(std::move(item));
  // Callbacks pass through here as well, so a Join after one starts at the callback's time.
  lastStart_ = items_.back().start;
  // On a timeline of 3 seconds, a child of 2.5 at 2 extends it to 4.5, while a child of 0.5 at 1
  // leaves it at 3.
  duration = static_cast<float>(std::max<double>(duration, lastStart_ + items_.back().span));
  return true;
}

bool SequenceCore::Append(const std::shared_ptr<TweenCore>& child) {
  return Insert(duration, child);
}

bool SequenceCore::Join(const std::shared_ptr<TweenCore>& child) {
  return Insert(lastStart_, child);
}

void SequenceCore::AppendInterval(float seconds) {
  if (IsStarted() || seconds <= 0) return;
  // Only the end moves; lastStart_ stays, so Join still lands beside the last child.
  duration += seconds;
}

void SequenceCore::PrependInterval(float seconds) {
  if (IsStarted() || seconds <= 0) return;
  for (Item& item : items_) item.start += seconds;
  lastStart_ += seconds;
  duration += seconds;
}

void SequenceCore::InsertCallback(double at, std::function<void()> call) {
  auto core = std::make_shared<TweenCore>();
  // A callback is an otherwise plain tween whose loop end runs the call, so it counts in
  // ChildCount() and is dropped if Insert refuses it.
  core->MutableHooks().onLoopEnd.Set(std::move(call));
  Insert(at, core);
}

bool SequenceCore::Startup() {
  // SeekTo relies on this order to stop early; the stable sort keeps items with equal starts in
  // the order they were added.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return a.start < b.start; });
  return true;
}

void SequenceCore::Apply(double fraction) {
  // At the end every child goes to its own end, whatever rounding the timeline length took.
  if (fraction >= 1.0) {
    // Infinity minus any start is still infinity, so each child is cut to its own full span.
    SeekTo(std::numeric_limits<double>::infinity());
    return;
  }
  const double d = std::max(static_cast<double>(duration), 0.0);
  // Linear timelines stay in double, so long sequences keep their children's times exact.
  const double eased =
      ease == Ease::Linear ? fraction : Evaluate(ease, static_cast<float>(fraction));
  // Overshooting easings must stay on the timeline: 1.1 of 10 seconds becomes 10, not 11.
  SeekTo(std::clamp(eased * d, 0.0, d));
}

void SequenceCore::SeekTo(double to) {
  // Moving a child can run hooks that act on this sequence; once its generation changes or it
  // dies, the loop must stop, as its target time is outdated.
  const unsigned generation = Generation();
  const auto stale = [&] { return Generation() != generation || IsDead(); };
  const bool forward = to >= position_;
  position_ = to;
  if (forward) {
    for (Item& item : items_) {
      if (to < item.start) break;  // sorted by start
      // With start 2 and span 1, time 2.5 gives 0.5 and time 7 gives 1; a later time gives 1 again
      // and is skipped.
      const double local = std::min(to - item.start, item.span);
      if (item.visited && local == item.local) continue;
      item.visited = true;
      item.local = local;
      item.tween->GotoElapsed(local);
      if (stale()) return;
    }
    return;
  }
  // Goes from the latest start to the earliest, so when several children drive one target, the
  // earliest has the last word.
  for (size_t i = items_.size(); i-- > 0;) {
    Item& item = items_[i];
    if (to < item.start) {
      // A child the timeline never reached has nothing to undo.
      if (item.visited) {
        item.visited = false;
        item.local = 0;
        item.tween->Rewind();
      }
      continue;
    }
    const double local = std::min(to - item.start, item.span);
    if (item.visited && local == item.local) continue;
    item.visited = true;
    item.local = local;
    item.tween->GotoElapsed(local);
    if (stale()) return;
  }
}

void SequenceCore::ApplyRewind() {
  position_ = 0;
  for (size_t i = items_.size(); i-- > 0;) {
    Item& item = items_[i];
    if (!item.visited) continue;
    item.visited = false;
    item.local = 0;
    item.tween->Rewind();
  }
}

void SequenceCore::OnDeath(bool silent) {
  for (Item& item : items_) {
    if (silent)
      item.tween->DieSilently();
    else
      item.tween->Kill(false);
  }
}

}  // namespace engine::tween::detail
