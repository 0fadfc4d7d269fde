#pragma once
// PulseTransform: a gentle endless pulse of an object's local scale, from the scale it had at
// wake-up to `scaleFactor` times that and back, with an in-bounce easing. With
// `autoStartWhenActive` it pulses whenever its object is active.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace Framework::UI {

class PulseTransform : public engine::Behaviour {
 public:
  float scaleFactor = 1.05f;
  /// Seconds from the original scale to the enlarged one.
  float duration = 0.8f;
  bool autoStartWhenActive = true;

  /// Starts the pulse unless it runs already.
  void Play();
  /// Puts the captured scale back and ends the pulse.
  void Stop();

  /// The local scale captured at wake-up.
  const engine::Vec3& OriginalScale() const { return originalScale_; }
  bool IsPulsing() const { return tween_.IsActive(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Vec3 originalScale_{1.0f};
  engine::tween::Tween tween_;
};

}  // namespace Framework::UI
