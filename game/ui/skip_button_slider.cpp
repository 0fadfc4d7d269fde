/*
 * Captures the button's height once at wake-up, then either starts a delayed slide to the anchor
 * or hides the button and restores that height. Awake must run before Show: without the transform
 * it stores, Show only stops the old slide.
 */
#include "game/ui/skip_button_slider.h"

#include "engine/core/component_cast.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"

namespace Framework::UI {

void SkipButtonSlider::Awake() {
  if (engine::Button* button = skip.Get()) skipRt_ = &button->GetTransform();
  engine::Transform* t = skipRt_.Get();
  if (t == nullptr) return;
  if (auto* rect = engine::ComponentCast<engine::RectTransform>(t))
    skipStartY_ = rect->GetScreenPosition().y;
  else
    skipStartY_ = t->GetPosition().y;
}

void SkipButtonSlider::Show(bool show) {
  // Runs ahead of every return, so an earlier slide cannot keep moving the button after a hide has
  // reset its height.
  tween_.Kill();
  tween_ = {};
  engine::Transform* t = skipRt_.Get();
  if (t == nullptr) return;
  t->GetSceneObject().SetActive(show);
  auto* rect = engine::ComponentCast<engine::RectTransform>(t);
  auto* anchorRect = engine::ComponentCast<engine::RectTransform>(slideAnchor.Get());
  if (!show) {
    if (rect != nullptr) {
      rect->SetScreenPosition({rect->GetScreenPosition().x, skipStartY_});
    } else {
      const engine::Vec3 p = t->GetPosition();
      t->SetPosition({p.x, skipStartY_, p.z});
    }
    return;
  }
  engine::Transform* anchor = slideAnchor.Get();
  // The button is already active here, so without an anchor it appears and stays where it is.
  if (anchor == nullptr) return;
  tween_ = engine::tween::NewSequence();
  // With the default of 1.2, the pause takes 1.2 s and the slide 0.6 s, 1.8 s in total.
  tween_.AppendInterval(delayForSkip);
  if (rect != nullptr && anchorRect != nullptr) {
    // The anchored position that puts the button's pivot on the anchor's, as things stand now.
    const engine::Vec2 end =
        rect->GetAnchoredPosition() + anchorRect->GetScreenPosition() - rect->GetScreenPosition();
    tween_.Append(engine::tween::AnchorPos(*rect, end, delayForSkip * 0.5f));
  } else {
    tween_.Append(engine::tween::LocalMove(*t, anchor->GetLocalPosition(), delayForSkip * 0.5f));
  }
  tween_.SetLink(*this);
}

void SkipButtonSlider::OnDestroy() {
  tween_.Kill();
}

}  // namespace Framework::UI
