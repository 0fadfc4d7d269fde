/*
 * Builds each UI tween from a getter and a setter lambda over one property of an element and hands
 * them to detail::PlayValue, which wraps them in a ValueTweenCore and ties the tween to that
 * element. The getter supplies the start value when the tween starts; the setter receives every
 * step. Tweens of a single component write the whole property back, filling in the rest from its
 * current value.
 */
#include "engine/tween/ui_tweens.h"

#include "engine/core/rect_transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine::tween {

// The getters and setters hold their element by pointer; a tween dies with its target, so they
// never run once it is gone.

Tween AnchorPos(RectTransform& rect, const Vec2& end, float duration) {
  RectTransform* r = &rect;
  return detail::PlayValue<Vec2>(
      rect, [r] { return r->GetAnchoredPosition(); },
      [r](const Vec2& p) { r->SetAnchoredPosition(p); }, end, duration);
}

Tween AnchorPosX(RectTransform& rect, float x, float duration) {
  RectTransform* r = &rect;
  return detail::PlayValue<float>(
      rect, [r] { return r->GetAnchoredPosition().x; },
      [r](const float& v) {
        // y is read again at every step, so an AnchorPosY tween can run on the same rect; a y
        // captured once would overwrite its progress.
        r->SetAnchoredPosition({v, r->GetAnchoredPosition().y});
      },
      x, duration);
}

Tween AnchorPosY(RectTransform& rect, float y, float duration) {
  RectTransform* r = &rect;
  return detail::PlayValue<float>(
      rect, [r] { return r->GetAnchoredPosition().y; },
      [r](const float& v) {
        r->SetAnchoredPosition({r->GetAnchoredPosition().x, v});
      },
      y, duration);
}

Tween GroupFade(CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* g = &group;
  return detail::PlayValue<float>(
      group, [g] { return g->GetAlpha(); }, [g](const float& a) { g->SetAlpha(a); }, alpha,
      duration);
}

Tween GraphicColor(Graphic& graphic, const Color& end, float duration) {
  Graphic* g = &graphic;
  return detail::PlayValue<Color>(
      graphic, [g] { return g->GetColor(); }, [g](const Color& c) { g->SetColor(c); }, end,
      duration);
}

// GraphicColor writes alpha too, so running both on one graphic makes them compete for it.
Tween GraphicFade(Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  return detail::PlayValue<float>(
      graphic, [g] { return g->GetColor().a; },
      [g](const float& a) { g->SetColor(g->GetColor().WithAlpha(a)); }, alpha, duration);
}

}  // namespace engine::tween
