/*
 * Keeps the standalone tweens in three lists. Add fills `pending_`; at the start of a phase
 * TakePending sorts these into the normal or physics list, and Run then advances the phase's list
 * and squeezes out what has died. A kill only marks a tween, so its slot goes when its list is
 * next run.
 */
#include "engine/tween/tween_system.h"

#include "engine/tween/tween_core.h"

namespace engine::tween {

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {}

TweenSystem::~TweenSystem() {
  for (const auto& t : Snapshot()) t->DieSilently();
}

TweenSystem& TweenSystem::Current() {
  return Engine::Current().GetSystem<TweenSystem>();
}

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> tween) {
  tween->createdFrame = engine_.GetClock().frameCount;
  pending_.push_back(std::move(tween));
}

void TweenSystem::TakePending() {
  if (pending_.empty()) return;
  List incoming;
  // Swapped out first, so that a tween added while dead ones release their hooks waits in
  // `pending_` and does not disturb this walk.
  incoming.swap(pending_);
  for (auto& t : incoming) {
    if (t->IsNested()) continue;
    if (t->IsDead()) {
      t->DieSilently();
      continue;
    }
    (t->updateType == UpdateType::Physics ? physics_ : normal_).push_back(std::move(t));
  }
}

void TweenSystem::Run(List& list, UpdateType type) {
  const Clock& clock = engine_.GetClock();
  const long long frame = clock.frameCount;
  const double scaled = type == UpdateType::Physics ? clock.fixedDeltaTime : clock.deltaTime;
  // Both clocks give the fixed step in physics updates, so `timeMode` makes no difference there.
  const double real = type == UpdateType::Physics ? clock.fixedDeltaTime : clock.realDeltaTime;
  // Hooks only ever add to pending_, so `list` keeps its size while it is walked; survivors are
  // moved down in place, keeping their order.
  const size_t count = list.size();
  size_t kept = 0;
  running_ = true;
  for (size_t i = 0; i < count; ++i) {
    detail::TweenCore& t = *list[i];
    if (t.IsNested()) continue;
    if (t.IsDead()) {
      t.DieSilently();  // gone with its target or owner: let go of its hooks
      continue;
    }
    if (t.updateType != type) {  // switched after it joined
      pending_.push_back(std::move(list[i]));
      continue;
    }
    double dt = t.timeMode == TimeMode::Real ? real : scaled;
    // Still advanced, by 0, so that startup can happen in this frame. A tween made by a hook of
    // this update joins next frame, when its stamp is older, and gets the full delta.
    if (type == UpdateType::Normal && t.createdFrame == frame) dt = 0;
    t.Advance(dt);
    if (t.IsDead()) {
      t.DieSilently();
      continue;
    }
    // With A, B, C and B dead, C moves from slot 2 to slot 1 and the resize below leaves two.
    if (kept != i) list[kept] = std::move(list[i]);
    ++kept;
  }
  running_ = false;
  list.resize(kept);
}

void TweenSystem::RunPhase(Phase phase) {
  if (phase == Phase::Tweens) {
    TakePending();
    Run(normal_, UpdateType::Normal);
  } else if (phase == Phase::FixedBegin) {
    TakePending();
    Run(physics_, UpdateType::Physics);
  }
}

// The shared copies keep each tween alive through the caller's walk. A null slot is one that a
// running update has already moved from.
TweenSystem::List TweenSystem::Snapshot() const {
  List all;
  all.reserve(pending_.size() + normal_.size() + physics_.size());
  for (const List* list : {&pending_, &normal_, &physics_})
    for (const auto& t : *list)
      if (t && !t->IsNested()) all.push_back(t);
  return all;
}

int TweenSystem::KillAll(bool complete) {
  int killed = 0;
  for (const auto& t : Snapshot()) {
    // A hook of an earlier kill may have ended this one; it is not counted.
    if (t->IsDead()) continue;
    t->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenSystem::KillTweensOf(const Object& object, bool complete) {
  const ObjectControl* control = object.Control().get();
  int killed = 0;
  for (const auto& t : Snapshot()) {
    if (t->IsDead()) continue;
    if (t->target.get() != control && t->link.get() != control) continue;
    t->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenSystem::ActiveCount() const {
  int count = 0;
  for (const List* list : {&pending_, &normal_, &physics_})
    for (const auto& t : *list)
      if (t && !t->IsDead() && !t->IsNested()) ++count;
  return count;
}

void TweenSystem::OnSceneUnloading(Scene&) {
  List all = Snapshot();
  for (const auto& t : all) t->DieSilently();
  if (running_) return;  // a hook loaded a scene: the running update drops the dead tweens
  pending_.clear();
  normal_.clear();
  physics_.clear();
}

}  // namespace engine::tween
