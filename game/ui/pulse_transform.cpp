/*
 * Runs one endless scale tween; in automatic mode Update asks for Play or Stop on each call, and
 * Play leaves a running tween alone.
 */
#include "game/ui/pulse_transform.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"

namespace Framework::UI {

void PulseTransform::Awake() {
  // Stop writes this scale back, so a scale set from elsewhere after wake-up is lost.
  originalScale_ = GetTransform().GetLocalScale();
}

void PulseTransform::Update() {
  if (!autoStartWhenActive) return;
  if (GetSceneObject().IsActiveInHierarchy())
    Play();
  else
    Stop();
}

void PulseTransform::Play() {
  if (tween_.IsActive()) return;
  // An original scale of 2 with a factor of 1.05 swings between 2 and 2.1.
  tween_ = engine::tween::LocalScale(GetTransform(), originalScale_ * scaleFactor, duration)
               .SetLoops(-1, engine::tween::LoopType::Yoyo)
               .SetEase(engine::tween::Ease::InBounce);
}

void PulseTransform::Stop() {
  GetTransform().SetLocalScale(originalScale_);
  if (tween_.IsActive()) tween_.Kill();
  tween_.Reset();
}

void PulseTransform::OnDestroy() {
  tween_.Kill();
}

}  // namespace Framework::UI
