/*
 * Implements the handle through which callers set up, control and query a shared tween core; a
 * change made through one copy shows in all. Settings and queries need only a core, hooks also
 * need it alive, and control calls go through Controllable(), which turns away nested tweens too.
 */
#include "engine/tween/tween.h"

#include "engine/core/object.h"
#include "engine/tween/tween_core.h"

namespace engine::tween {

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (!core_) return *this;
  // Allowed even inside a sequence, since the direction of loops does not alter the child's
  // length.
  core_->loopType = type;
  // A child's loops fixed its length on its sequence's timeline when it was added.
  if (!core_->IsNested()) core_->loops = loops < 0 ? -1 : loops;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // A negative delay becomes 0. Inside a sequence the delay is already part of the child's span on
  // the timeline, so it is left alone.
  if (core_ && !core_->IsNested()) core_->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
  // Reading the duration as a speed would change the child's length after the timeline was laid
  // out.
  if (core_ && !core_->IsNested()) core_->speedBased = speedBased;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (core_) core_->relative = relative;
  return *this;
}

Tween& Tween::SetUpdate(UpdateType type) {
  if (core_) core_->updateType = type;
  return *this;
}

Tween& Tween::SetTimeMode(TimeMode mode) {
  if (core_) core_->timeMode = mode;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (core_) core_->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetLink(const Object& owner) {
  if (core_) core_->link = owner.Control();
  return *this;
}

Tween& Tween::OnStart(std::function<void()> call) {
  // A dead tween has already let go of its hooks; a new one holding a handle to this tween would
  // keep the core alive in a cycle.
  if (core_ && !core_->IsDead()) core_->MutableHooks().onStart.Set(std::move(call));
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> call) {
  if (core_ && !core_->IsDead()) core_->MutableHooks().onUpdate.Set(std::move(call));
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> call) {
  if (core_ && !core_->IsDead()) core_->MutableHooks().onStepComplete.Set(std::move(call));
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
  if (core_ && !core_->IsDead()) core_->MutableHooks().onComplete.Set(std::move(call));
  return *this;
}

Tween& Tween::OnKill(std::function<void()> call) {
  if (core_ && !core_->IsDead()) core_->MutableHooks().onKill.Set(std::move(call));
  return *this;
}

std::shared_ptr<detail::TweenCore> Tween::Controllable() const {
  // A sequence records where it last put each child, and outside control would make that record
  // wrong.
  if (!core_ || core_->IsNested() || core_->IsDead()) return nullptr;
  return core_;  // a copy: the tween outlives hooks that drop this handle
}

void Tween::Kill(bool complete) {
  if (auto core = Controllable()) core->Kill(complete);
}

void Tween::Complete() {
  if (auto core = Controllable()) core->Complete();
}

void Tween::Pause() {
  if (auto core = Controllable()) core->Pause();
}

void Tween::Play() {
  if (auto core = Controllable()) core->Play();
}

void Tween::Restart() {
  if (auto core = Controllable()) core->Restart();
}

bool Tween::IsActive() const {
  return core_ && core_->IsActive();
}

bool Tween::IsPlaying() const {
  return core_ && core_->IsPlaying();
}

bool Tween::IsComplete() const {
  // Asks the core even when it is dead, so a tween killed after completing still reports true.
  return core_ && core_->IsComplete();
}

float Tween::Duration() const {
  // Before a speed-based tween starts, this is still the speed given at creation.
  return core_ ? core_->duration : 0.0f;
}

float Tween::Elapsed() const {
  return core_ ? static_cast<float>(core_->Elapsed()) : 0.0f;
}

int Tween::CompletedLoops() const {
  return core_ ? static_cast<int>(core_->CompletedLoops()) : 0;
}

}  // namespace engine::tween
