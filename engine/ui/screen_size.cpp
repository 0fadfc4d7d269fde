/*
 * Converts a drawable size to canvas units and gives it to the canvas and the enabled cameras.
 */
#include "engine/ui/screen_size.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace engine {

float ApplyScreenSize(Engine& engine, int width, int height) {
  const Vec2 pixels{static_cast<float>(width), static_cast<float>(height)};
  const float scale = CanvasScaler::SceneScaleFactor(engine.GetActiveScene(), pixels);
  const Vec2 units = pixels / scale;
  Canvas::SetScreenSize(units);
  for (Camera* camera : Camera::AllEnabled()) {
    // Rounded, and at least 1 so the size is never zero: 1081 pixels at scale 2 give 541.
    camera->pixelWidth = std::max(1, static_cast<int>(std::lround(units.x)));
    camera->pixelHeight = std::max(1, static_cast<int>(std::lround(units.y)));
  }
  return scale;
}

}  // namespace engine
