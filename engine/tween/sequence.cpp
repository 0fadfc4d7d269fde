/*
 * Passes timeline calls from the handle to its SequenceCore and returns the handle, so a chain
 * goes on even when there is no core or the core refuses a tween.
 */
#include "engine/tween/sequence.h"

#include "engine/tween/sequence_core.h"

namespace engine::tween {

detail::SequenceCore* Sequence::Seq() const {
  // Gives null for an empty handle and for one that holds another kind of tween.
  return dynamic_cast<detail::SequenceCore*>(core_.get());
}

Sequence& Sequence::Append(const Tween& tween) {
  if (auto* s = Seq()) s->Append(tween.Core());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (auto* s = Seq()) s->Join(tween.Core());
  return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
  if (auto* s = Seq()) s->Insert(seconds, tween.Core());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = Seq()) s->AppendInterval(seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = Seq()) s->PrependInterval(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
  // The time is fixed now: after 2 seconds of tweens the call stays at 2, however much is appended
  // later.
  if (auto* s = Seq()) s->InsertCallback(s->duration, std::move(call));
  return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> call) {
  if (auto* s = Seq()) s->InsertCallback(seconds, std::move(call));
  return *this;
}

int Sequence::ChildCount() const {
  auto* s = Seq();
  return s ? s->ChildCount() : 0;
}

}  // namespace engine::tween
