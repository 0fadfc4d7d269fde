#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

float CanvasScaler::ScaleFactor(const Vec2& screenPixels) const {
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screenPixels.x > 0) ||
      !(screenPixels.y > 0) || !std::isfinite(referenceResolution.x) ||
      !std::isfinite(referenceResolution.y))
    return 1.0f;
  return std::min(screenPixels.x / referenceResolution.x, screenPixels.y / referenceResolution.y);
}

float CanvasScaler::SceneScaleFactor(const Scene& scene, const Vec2& screenPixels) {
  for (const CanvasScaler* scaler : scene.FindComponents<CanvasScaler>())
    if (scaler->IsEnabled() && scaler->GetSceneObject().IsActiveInHierarchy())
      return scaler->ScaleFactor(screenPixels);
  return 1.0f;
}

}  // namespace engine
