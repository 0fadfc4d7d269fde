#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/hierarchy_revision.h"
#include "engine/core/ref.h"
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
  // Asked before and after every frame: the scene is searched again only when its hierarchy
  // changed (a walk over a level's objects costs more than the rest of a quiet frame).
  static const Scene* searched = nullptr;
  static std::uint64_t searchedAt = 0;
  static std::vector<Ref<CanvasScaler>> found;
  if (searched != &scene || searchedAt != HierarchyRevision()) {
    const std::vector<CanvasScaler*> scalers = scene.FindComponents<CanvasScaler>();
    found.assign(scalers.begin(), scalers.end());
    searched = &scene;
    searchedAt = HierarchyRevision();
  }
  for (const Ref<CanvasScaler>& ref : found)
    if (const CanvasScaler* scaler = ref.Get();
        scaler != nullptr && scaler->IsEnabled() && scaler->GetSceneObject().IsActiveInHierarchy())
      return scaler->ScaleFactor(screenPixels);
  return 1.0f;
}

}  // namespace engine
