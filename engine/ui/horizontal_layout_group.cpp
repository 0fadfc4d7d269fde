#include "engine/ui/horizontal_layout_group.h"

#include <algorithm>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/scene_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

struct RowItem {
  RectTransform* rect;
  float width;
  float height;
};

// Puts `rect` at (x, y, width, height) of its parent's rectangle, measured from the parent's
// bottom-left corner.
void Place(RectTransform& rect, float x, float y, float width, float height) {
  // With both anchors in the corner, sizeDelta is the size itself and anchoredPosition is the
  // pivot's distance from that corner: x 10, width 100 and pivot 0.5 give 60.
  rect.anchorMin = {0, 0};
  rect.anchorMax = {0, 0};
  rect.sizeDelta = {width, height};
  rect.anchoredPosition = {x + width * rect.pivot.x, y + height * rect.pivot.y};
}

// The child's unscaled size inside `parent` (RectTransform::GetSize without the walk up).
Vec2 SizeIn(const RectTransform& rect, const Rect& parent) {
  // A child stretched over the full width of a 300 wide parent with a sizeDelta of -20 measures
  // 280.
  return {parent.width * (rect.anchorMax.x - rect.anchorMin.x) + rect.sizeDelta.x,
          parent.height * (rect.anchorMax.y - rect.anchorMin.y) + rect.sizeDelta.y};
}

}  // namespace

void HorizontalLayoutGroup::ApplyLayout() {
  auto* self = ComponentCast<RectTransform>(&GetTransform());
  if (self == nullptr) return;
  // Children are placed in the frame they measure themselves against: this rect on screen.
  const Rect area = self->GetScreenRect();

  // The row is rebuilt every layout pass (each frame, for every group): one buffer per thread
  // that runs layouts, instead of a vector allocated and grown at each call.
  thread_local std::vector<RowItem> items;
  items.clear();
  for (Transform* child : self->Children()) {
    auto* rect = ComponentCast<RectTransform>(child);
    if (rect == nullptr || !child->GetSceneObject().IsActiveSelf()) continue;
    const LayoutElement* element = child->GetSceneObject().GetComponent<LayoutElement>();
    if (element != nullptr && !element->IsEnabled()) element = nullptr;
    if (element != nullptr && element->ignoreLayout) continue;
    const Vec2 size = SizeIn(*rect, area);
    RowItem item{rect, size.x, size.y};
    if (element != nullptr && childControlWidth && element->preferredWidth >= 0)
      item.width = element->preferredWidth;
    if (element != nullptr && childControlHeight && element->preferredHeight >= 0)
      item.height = element->preferredHeight;
    items.push_back(item);
  }
  if (items.empty()) return;
  if (reverseArrangement) std::reverse(items.begin(), items.end());

  const float innerWidth = area.width - padding.left - padding.right;
  const float innerHeight = area.height - padding.top - padding.bottom;
  const float alignX = HorizontalFraction(childAlignment);
  const float alignY = VerticalFraction(childAlignment);
  const auto count = static_cast<float>(items.size());

  float content = spacing * (count - 1);
  for (const RowItem& item : items) content += item.width;

  float extra = 0;
  float x = padding.left;
  if (childForceExpandWidth && innerWidth > content)
    extra = (innerWidth - content) / count;
  else
    x += (innerWidth - content) * alignX;

  for (const RowItem& item : items) {
    const float slot = item.width + extra;
    const float width = childControlWidth ? slot : item.width;
    const float height = childControlHeight && childForceExpandHeight ? innerHeight : item.height;
    const float y = padding.bottom + (innerHeight - height) * alignY;
    Place(*item.rect, x + (slot - width) * alignX, y, width, height);
    x += slot + spacing;
  }
}

void HorizontalLayoutGroup::OnEnable() {
  UiSystem::Current().AddLayoutGroup(*this);
}

// Nothing is restored here: the children keep the anchors and sizes of the last pass.
void HorizontalLayoutGroup::OnDisable() {
  if (Engine* engine = Engine::TryCurrent())
    if (UiSystem* ui = engine->FindSystem<UiSystem>()) ui->RemoveLayoutGroup(*this);
}

}  // namespace engine
