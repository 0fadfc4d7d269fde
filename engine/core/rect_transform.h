#pragma once
// RectTransform: a Transform for UI elements, laid out inside the parent's rectangle.
// The rectangle of an element: anchors (fractions of the parent rect) give a reference box;
// `anchoredPosition` moves the pivot from the anchor reference point; `sizeDelta` adds to the
// anchor box's size. All values are in canvas pixels, with y up.

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
  bool Contains(const Vec2& p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Transform {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  const Vec2& GetAnchoredPosition() const { return anchoredPosition; }
  void SetAnchoredPosition(const Vec2& p) { anchoredPosition = p; }
  Vec2 GetSize() const;
  void SetSize(const Vec2& size);

  /// The rectangle in the parent's space (origin: the parent rect's bottom-left corner).
  Rect GetLocalRect() const;
  /// The rectangle in screen pixels, walking up through parent RectTransforms; a RectTransform
  /// with no RectTransform parent uses `RootSize()` as its parent rectangle at the origin.
  Rect GetScreenRect() const;
  /// The same rectangle computed from the parent's screen rectangle (or the root rectangle when
  /// the parent is no RectTransform), for walks down a hierarchy that already know it.
  Rect GetScreenRect(const Rect& parentScreenRect) const;
  /// The screen point of the pivot.
  Vec2 GetScreenPosition() const;
  /// Moves the element (through `anchoredPosition`) so that its pivot sits at `screenPoint`.
  /// The world position of a UI element says nothing about where it shows; use this instead.
  void SetScreenPosition(const Vec2& screenPoint);
  /// Size of the root rectangle (the canvas); set by the canvas that owns this hierarchy.
  static Vec2 RootSize();
  static void SetRootSize(const Vec2& size);

 private:
  Rect ParentScreenRect() const;
  /// Where the pivot sits in the parent rect when anchoredPosition is zero.
  Vec2 AnchorReference(const Rect& parent) const;
};

}  // namespace engine
