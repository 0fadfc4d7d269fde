#pragma once
// The screen a game is shown on, as the engine's UI and cameras see it. Whoever shows the game
// (a window, an offscreen render, a replay of a window's run) applies the screen's drawable size
// in pixels before every frame, and again after it for cameras enabled during the frame.

#include "engine/core/math.h"
#include "engine/runtime/engine.h"

namespace engine {

/// A screen's drawable size in pixels.
struct ScreenSize {
  int width = 1080;
  int height = 1920;
  bool operator==(const ScreenSize&) const = default;
};

/// Makes every enabled camera and the canvas cover a screen of `width` x `height` pixels, in
/// canvas units of the active scene's CanvasScaler (pixels without one). Returns the pixels per
/// canvas unit, by which a screen point in pixels is divided to make a tap.
float ApplyScreenSize(Engine& engine, int width, int height);

}  // namespace engine
