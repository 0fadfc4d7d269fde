/*
 * Turns anchors, pivot, offset and size delta into rectangles. Nothing is cached: a query first
 * resolves the parent's screen rectangle, recursing up to the shared root size, then applies this
 * element's values to it. The setters solve the same equations backwards for sizeDelta or
 * anchoredPosition, so their result holds for the parent rectangle at the time of the call.
 */
#include "engine/core/rect_transform.h"
#include "engine/core/component_cast.h"

namespace engine {
namespace {
// One value for the whole process; changing it affects the next query of every hierarchy.
Vec2 rootSize{1080.0f, 1920.0f};
}

Vec2 RectTransform::RootSize() {
  return rootSize;
}
void RectTransform::SetRootSize(const Vec2& size) {
  rootSize = size;
}

Rect RectTransform::ParentScreenRect() const {
  if (auto* parent = ComponentCast<RectTransform>(GetParent())) return parent->GetScreenRect();
  return {0, 0, rootSize.x, rootSize.y};
}

// The parent's size includes its scale, but this element's own scale is left out.
Vec2 RectTransform::GetSize() const {
  const Rect parent = ParentScreenRect();
  return {parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
          parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::SetSize(const Vec2& size) {
  const Rect parent = ParentScreenRect();
  // With anchors 0 to 1 in a parent 400 wide, asking for 300 stores -100.
  sizeDelta = {size.x - parent.width * (anchorMax.x - anchorMin.x),
               size.y - parent.height * (anchorMax.y - anchorMin.y)};
}

Rect RectTransform::GetLocalRect() const {
  const Rect parent = ParentScreenRect();
  const Vec2 size{parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                  parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
  // Reference point: where the pivot sits when anchoredPosition is zero.
  const Vec2 pivotPos = AnchorReference(parent) + anchoredPosition;
  return {pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};
}

// One walk up the chain: each level's rectangle is computed once from its parent's.
Rect RectTransform::GetScreenRect() const {
  return GetScreenRect(ParentScreenRect());
}

Rect RectTransform::GetScreenRect(const Rect& parent) const {
  const Vec2 size{parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                  parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
  const Vec2 pivotPos =
      Vec2{parent.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
           parent.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)} +
      anchoredPosition;
  const Vec3 s = GetLocalScale();
  // Scaling happens about the pivot: width 100, scale 2 and pivot 0.5 at x 200 give a rectangle
  // from 100 to 300, with the pivot still at 200. That is why the screen position needs no scale.
  const float width = size.x * s.x;
  const float height = size.y * s.y;
  return {parent.x + pivotPos.x - width * pivot.x, parent.y + pivotPos.y - height * pivot.y, width,
          height};
}

Vec2 RectTransform::AnchorReference(const Rect& parent) const {
  // Anchors 0.25 and 0.75 with pivot 0.5 in a parent 400 wide give 400 * (0.25 + 0.5 * 0.5) = 200.
  return {parent.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
          parent.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
}

Vec2 RectTransform::GetScreenPosition() const {
  const Rect parent = ParentScreenRect();
  return Vec2{parent.x, parent.y} + AnchorReference(parent) + anchoredPosition;
}

void RectTransform::SetScreenPosition(const Vec2& screenPoint) {
  const Rect parent = ParentScreenRect();
  anchoredPosition = screenPoint - Vec2{parent.x, parent.y} - AnchorReference(parent);
}

}  // namespace engine
