#pragma once
// Tween shortcuts for UI elements: the anchored position of rectangular transforms, the alpha of
// UI groups and the colour of graphics (images, text). Each tween drives its element and dies
// silently with it; values start from the element's value when the tween starts.

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine {
class RectTransform;
class CanvasGroup;
class Graphic;
}  // namespace engine

namespace engine::tween {

/// Slides the anchored position of `rect` to `end` (canvas pixels).
Tween AnchorPos(RectTransform& rect, const Vec2& end, float duration);
/// Slides only the anchored x of `rect` to `x`; y stays free for others to change.
Tween AnchorPosX(RectTransform& rect, float x, float duration);
/// Slides only the anchored y of `rect` to `y`; x stays free for others to change.
Tween AnchorPosY(RectTransform& rect, float y, float duration);

/// Tweens the alpha of `group` to `alpha` (0..1).
Tween GroupFade(CanvasGroup& group, float alpha, float duration);

/// Tweens the colour of `graphic` to `end`.
Tween GraphicColor(Graphic& graphic, const Color& end, float duration);
/// Tweens the alpha of the colour of `graphic` to `alpha`, leaving red, green and blue.
Tween GraphicFade(Graphic& graphic, float alpha, float duration);

}  // namespace engine::tween
