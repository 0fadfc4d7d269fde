#pragma once
// CanvasScaler: the size a UI was authored for. A UI laid out in the pixels of a portrait phone
// screen is laid out on a screen of another size in canvas units instead of pixels: the screen
// holds the reference size as a whole (the larger of its two ratios to the screen wins, so
// nothing anchored to an edge is cut off), and one canvas unit covers ScaleFactor() pixels.
// Whoever draws the UI sets Canvas::SetScreenSize to the screen in canvas units and the cameras'
// pixel sizes to the same units, so that taps, the UI and the camera's screen points agree.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Scene;

class CanvasScaler : public Behaviour {
 public:
  /// Authored: the screen size in pixels the UI was authored for.
  Vec2 referenceResolution{1080, 1920};

  /// Pixels per canvas unit on a screen of `screenPixels`; 1 for a reference with no area.
  float ScaleFactor(const Vec2& screenPixels) const;
  /// The scale factor of the first enabled scaler on an active object of `scene`, else 1.
  static float SceneScaleFactor(const Scene& scene, const Vec2& screenPixels);
};

}  // namespace engine
