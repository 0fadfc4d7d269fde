#pragma once
// TweenAnimation: a tween set up in content. The level designer picks what to animate (`kind`),
// the end value and the timing; the component makes the tween from those settings.
//
// The component keeps one tween of its own, which survives its completion so that it can be
// replayed: Play starts it (or resumes it), Restart plays it again from the start value it read
// the first time, so a replayed relative animation (a punch, a nudge) never drifts. With
// `autoPlay` it plays at the component's first frame. Callers that put the animation into a
// sequence take a fresh tween from CreateTween instead; the component's own tween is not touched.
//
// What each kind drives, on `target` (this component's object when empty):
//   Move, LocalMove, Rotate, LocalRotate, LocalScale  the transform; `endValue` is the
//                     position, the Euler angles (degrees, turned in `rotateMode`) or the scale
//   AnchorPos         the rectangular transform's anchored position: (endValue.x, endValue.y)
//   Fade              the alpha of the UI group on the target, else of its graphic: endValue.x
//   Color             the colour of the graphic on the target: `endColor`
// A target without what its kind needs logs "TweenAnimation: <object> has no <what>" and gives
// no tween.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_options.h"

namespace engine {
class SceneObject;
}

namespace engine::tween {

/// What a TweenAnimation animates. Values are stable: content may name them or give numbers.
enum class TweenAnimationKind {
  Move = 0,
  LocalMove = 1,
  Rotate = 2,
  LocalRotate = 3,
  LocalScale = 4,
  AnchorPos = 5,
  Fade = 6,
  Color = 7,
};

class TweenAnimation : public Behaviour {
 public:
  // ---- authored ----------------------------------------------------------------------------
  TweenAnimationKind kind = TweenAnimationKind::LocalScale;
  /// The animated object; empty: this component's own object.
  Ref<SceneObject> target;
  Vec3 endValue{1.0f};
  engine::Color endColor = engine::Color::White();
  float duration = 1.0f;
  float delay = 0.0f;
  Ease ease = kDefaultEase;
  /// -1: endless.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  /// `duration` is a speed (units, or degrees, per second).
  bool speedBased = false;
  TimeMode timeMode = TimeMode::Scaled;
  RotateMode rotateMode = RotateMode::Fast;
  /// Plays at the first frame.
  bool autoPlay = true;

  // ---- operations (also callable by name from authored callbacks) --------------------------
  /// Starts the component's tween, or resumes it when paused.
  void Play();
  /// Plays the component's tween again from its start value (starting it if needed).
  void Restart();
  void Pause();
  /// Jumps the component's tween to its end.
  void Complete();
  /// Kills the component's tween without completing it; a later Play makes a new one.
  void Kill();

  /// The component's own tween (none before the first Play or Restart).
  const Tween& GetTween() const { return tween_; }
  /// A new tween of this animation, independent of the component's own; it plays on its own
  /// unless added to a sequence before the next tween update. None when the target lacks what
  /// the kind needs.
  Tween CreateTween();

  void Start() override;
  void OnDestroy() override;

 private:
  Tween tween_;
};

}  // namespace engine::tween
