#pragma once
// Canvas: the root of a UI. Elements (graphics with rectangular transforms) are drawn and take
// clicks only below an enabled canvas on an active object. A canvas whose RectTransform has no
// RectTransform parent always covers the whole screen.
//
// Drawing order: canvases by `sortingOrder` (lower first; hierarchy order on a tie), and inside
// a canvas depth first in hierarchy order, so later siblings and deeper children draw on top. A
// canvas below another canvas is drawn as part of it, in place; disabling it hides its subtree.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"

namespace engine {

class Canvas : public Behaviour {
 public:
  int sortingOrder = 0;

  /// The screen size in pixels that top-level canvases cover (process-wide; the root rectangle
  /// of every RectTransform). 1080 x 1920 until set.
  static Vec2 ScreenSize();
  static void SetScreenSize(const Vec2& size);

  /// Runs the layout pass of the current engine's UI now: canvas rectangles, then every layout
  /// group, parents before children. It also runs every frame after LateUpdate and before taps
  /// are dispatched.
  static void ForceUpdateCanvases();

  /// True when no enabled canvas on an ancestor contains this one.
  bool IsRootCanvas() const;
  /// The canvas's rectangle in screen pixels.
  Rect GetScreenRect() const;
  /// Makes a top-level canvas's rectangle cover the screen (anchors stretched, no offsets).
  void FitToScreen();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
