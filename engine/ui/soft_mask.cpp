/*
 * Works out what the soft masks above an element do to it. ClipOf climbs from the parent to the
 * root and folds each enabled mask into one SoftClip: rectangles intersect, the largest softness
 * wins, and a single mask in a layer the element does not show through hides it.
 */
#include "engine/ui/soft_mask.h"

#include <algorithm>

#include "engine/core/component_cast.h"
#include "engine/ui/soft_maskable.h"

namespace engine {
namespace {

// The first SoftMaskable decides, whether or not it is enabled.
bool VisibleIn(const SceneObject& element, int layer) {
  for (const auto& c : element.Components())
    if (const auto* m = ComponentCast<const SoftMaskable>(c.get()))
      return m->IsVisibleInLayer(layer);
  return layer == 0;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not meet get size zero, not a negative one: spans 0..10 and 15..20 give 10
  // - 15 = -5, raised to 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

SoftClip SoftMask::ClipOf(const SceneObject& element) {
  SoftClip clip;
  for (const SceneObject* o = element.Parent(); o != nullptr; o = o->Parent()) {
    if (!o->IsActiveInHierarchy()) continue;
    const auto* rect = ComponentCast<const RectTransform>(&o->GetTransform());
    if (rect == nullptr) continue;
    for (const auto& c : o->Components()) {
      const auto* mask = ComponentCast<const SoftMask>(c.get());
      if (mask == nullptr || !mask->IsEnabled()) continue;
      if (!VisibleIn(element, mask->layer)) clip.hidden = true;
      const Rect r = rect->GetScreenRect();
      // The first mask's rectangle is taken as it is, because intersecting with the still empty
      // clip.rect would leave nothing to draw.
      clip.rect = clip.clipped ? Intersect(clip.rect, r) : r;
      clip.softness = std::max(clip.softness, std::max(0.0f, mask->softness));
      clip.clipped = true;
    }
  }
  return clip;
}

bool SoftMask::HidesOwnGraphic(const SceneObject& object) {
  for (const auto& c : object.Components())
    if (const auto* mask = ComponentCast<const SoftMask>(c.get()))
      if (mask->IsEnabled() && !mask->showMaskGraphic) return true;
  return false;
}

}  // namespace engine
