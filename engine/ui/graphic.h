#pragma once
// Graphic: the base of UI elements that draw something (images, text labels) and can take
// clicks. A graphic takes clicks when `raycastTarget` is set, it is enabled on an active object
// below an enabled canvas, the tap lies inside its screen rectangle, and no UI group above it
// lets taps through (alpha 0 or blocks-clicks off). Its colour's alpha does not matter: a fully
// transparent image still takes clicks.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"

namespace engine {

class Canvas;

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  /// Whether the element takes clicks.
  bool raycastTarget = true;

  const Color& GetColor() const { return color; }
  void SetColor(const Color& c) { color = c; }
  bool IsRaycastTarget() const { return raycastTarget; }
  void SetRaycastTarget(bool value) { raycastTarget = value; }

  /// The object's RectTransform; null when the object has a plain Transform (such a graphic
  /// never draws nor takes clicks).
  RectTransform* GetRectTransform() const;
  /// The nearest enabled canvas on this object or an ancestor; null when there is none.
  Canvas* GetCanvas() const;
  /// The screen rectangle; empty for a graphic without a RectTransform.
  Rect GetScreenRect() const;

 protected:
  Graphic() = default;
};

}  // namespace engine
