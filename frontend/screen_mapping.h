#pragma once
// ScreenMapping: from window coordinates (what SDL reports for the mouse: points from the
// top-left corner, fewer than pixels on a high-DPI display) and from touch coordinates (0..1 of
// the window) to screen points as the engine takes them: drawable pixels from the bottom-left
// corner, the same pixels the canvas and the camera cover.

#include "engine/core/math.h"

namespace frontend {

struct ScreenMapping {
  int windowWidth = 1;
  int windowHeight = 1;
  int drawableWidth = 1;
  int drawableHeight = 1;

  /// A mouse position in window points.
  engine::Vec2 FromWindow(float x, float y) const;
  /// A finger position as fractions of the window (SDL's touch coordinates).
  engine::Vec2 FromTouch(float x, float y) const;
};

}  // namespace frontend
