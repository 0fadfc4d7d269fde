/*
 * Turns the authored settings into a live tween and keeps one for the component. CreateTween picks
 * the shortcut for the kind and applies the shared settings; Play and Restart store its result
 * with auto-kill off, and the other operations act on that stored handle.
 */
#include "engine/tween/tween_animation.h"

#include <string>

#include "engine/core/component_cast.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine::tween {

namespace {

// The empty handle is never active, so after a failed creation each further Play or Restart tries
// again and logs again.
Tween Lacks(const SceneObject& object, const char* what) {
  Log::Warning("TweenAnimation: " + object.GetName() + " has no " + what);
  return {};
}

}  // namespace

Tween TweenAnimation::CreateTween() {
  SceneObject& object = target ? *target : GetSceneObject();
  Transform& transform = object.GetTransform();
  Tween tween;
  switch (kind) {
    case TweenAnimationKind::Move:
      tween = Move(transform, endValue, duration);
      break;
    case TweenAnimationKind::LocalMove:
      tween = LocalMove(transform, endValue, duration);
      break;
    case TweenAnimationKind::Rotate:
      tween = Rotate(transform, endValue, duration, rotateMode);
      break;
    case TweenAnimationKind::LocalRotate:
      tween = LocalRotate(transform, endValue, duration, rotateMode);
      break;
    case TweenAnimationKind::LocalScale:
      tween = LocalScale(transform, endValue, duration);
      break;
    case TweenAnimationKind::AnchorPos: {
      auto* rect = ComponentCast<RectTransform>(&transform);
      if (rect == nullptr) return Lacks(object, "RectTransform");
      tween = AnchorPos(*rect, Vec2(endValue.x, endValue.y), duration);
      break;
    }
    case TweenAnimationKind::Fade:
      // A CanvasGroup wins over a Graphic when the target has both.
      if (auto* group = object.GetComponent<CanvasGroup>())
        tween = GroupFade(*group, endValue.x, duration);
      else if (auto* graphic = object.GetComponent<Graphic>())
        tween = GraphicFade(*graphic, endValue.x, duration);
      else
        return Lacks(object, "CanvasGroup or Graphic");
      break;
    case TweenAnimationKind::Color: {
      auto* graphic = object.GetComponent<Graphic>();
      if (graphic == nullptr) return Lacks(object, "Graphic");
      tween = GraphicColor(*graphic, endColor, duration);
      break;
    }
  }
  // These must be in place before the tween's first update. rotateMode is missing here because the
  // rotation shortcuts take it at creation.
  tween.SetEase(ease)
      .SetLoops(loops, loopType)
      .SetDelay(delay)
      .SetRelative(relative)
      .SetSpeedBased(speedBased)
      .SetTimeMode(timeMode);
  return tween;
}

void TweenAnimation::Play() {
  // With auto-kill off a completed tween is still active, so Play does not build a second one;
  // replaying is Restart's job. Edited fields take effect only once Kill has dropped the old
  // tween.
  if (tween_.IsActive()) {
    tween_.Play();
    return;
  }
  tween_ = CreateTween().SetAutoKill(false);
}

void TweenAnimation::Restart() {
  if (tween_.IsActive())
    tween_.Restart();
  else
    tween_ = CreateTween().SetAutoKill(false);
}

void TweenAnimation::Pause() {
  tween_.Pause();
}

void TweenAnimation::Complete() {
  tween_.Complete();
}

void TweenAnimation::Kill() {
  tween_.Kill();
  tween_.Reset();
}

void TweenAnimation::Start() {
  if (autoPlay) Play();
}

void TweenAnimation::OnDestroy() {
  // The target may be another object that outlives this component, so its death cannot be relied
  // on to end the tween.
  tween_.Kill();
}

}  // namespace engine::tween
