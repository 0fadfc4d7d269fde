/*
 * Turns the registered canvases and layout groups into placed rectangles, a flat list of elements
 * in drawing order and hit tests over that list. The layout pass runs in the phase after
 * LateUpdate, fitting canvases first and then arranging groups. CollectElements sorts the root
 * canvases and descends from each one, and the raycasts read its list from back to front, so what
 * is drawn last is hit first. The two registration lists hold plain pointers that are not owned
 * here, so a component has to be removed before it is destroyed.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/component_cast.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/horizontal_layout_group.h"

namespace engine {
namespace {

// Sibling indices from the scene root down to `object`: compares in hierarchy order.
std::vector<int> HierarchyPath(const SceneObject& object) {
  std::vector<int> path;
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent())
    path.push_back(o->GetTransform().GetSiblingIndex());
  // The climb gathers indices leaf first, so they are turned round. Vectors compare element by
  // element, which puts {0, 2} before {1}, and a parent {1} before its child {1, 0}.
  std::reverse(path.begin(), path.end());
  return path;
}

int Depth(const SceneObject& object) {
  int depth = 0;
  for (const SceneObject* o = object.Parent(); o != nullptr; o = o->Parent()) ++depth;
  return depth;
}

// An object that carries only disabled canvases hides its subtree.
bool HiddenByCanvas(const SceneObject& object) {
  bool any = false;
  for (const auto& component : object.Components()) {
    const auto* c = ComponentCast<const Canvas>(component.get());
    if (c == nullptr) continue;
    // One enabled canvas is enough to show the object, whatever disabled ones sit beside it. An
    // object without a canvas reports false.
    if (c->IsEnabled()) return false;
    any = true;
  }
  return any;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}
UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Current() {
  return Engine::Current().GetSystem<UiSystem>();
}

void UiSystem::RunPhase(Phase phase) {
  if (phase == Phase::AfterLateUpdate) UpdateLayout();
}

void UiSystem::UpdateLayout() {
  for (Canvas* canvas : canvases_) canvas->FitToScreen();
  // The pass runs over this local list, so a group that registers while another is being arranged
  // joins at the next pass.
  std::vector<std::pair<int, HorizontalLayoutGroup*>> groups;
  groups.reserve(layoutGroups_.size());
  for (HorizontalLayoutGroup* g : layoutGroups_) groups.emplace_back(Depth(g->GetSceneObject()), g);
  // A parent's layout sets the space its children work in, so shallower groups go first. Groups of
  // equal depth keep their registration order.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : groups) {
    HorizontalLayoutGroup* g = entry.second;
    Engine::Guard(*g, "ApplyLayout", [g] { g->ApplyLayout(); });
  }
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
  // Each path is built once here, so the comparisons below need no walk up the ancestors.
  std::vector<std::pair<std::vector<int>, Canvas*>> roots;
  for (Canvas* c : canvases_)
    if (c->IsActiveAndEnabled() && c->IsRootCanvas())
      roots.emplace_back(HierarchyPath(c->GetSceneObject()), c);
  std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
    // Sorting order decides and the path only breaks ties: orders 0, 0, 1 with paths {2}, {0}, {1}
    // come out as {0}, {2}, {1}.
    if (a.second->sortingOrder != b.second->sortingOrder)
      return a.second->sortingOrder < b.second->sortingOrder;
    return a.first < b.first;
  });
  std::vector<Canvas*> out;
  out.reserve(roots.size());
  for (const auto& r : roots) out.push_back(r.second);
  return out;
}

// Walks down from a canvas carrying each parent's screen rect and group state, so that every
// element costs one step instead of a walk up its ancestors.
void UiSystem::Collect(SceneObject& object, Canvas* root, const Rect& parentRect,
                       const GroupState& parentGroups, std::vector<UiElement>& out) const {
  if (!object.IsActiveInHierarchy()) return;
  // The root is exempt because RootCanvases has already checked it. Returning here drops the whole
  // subtree, not just this object.
  if (&object != &root->GetSceneObject() && HiddenByCanvas(object)) return;
  auto* rect = ComponentCast<RectTransform>(&object.GetTransform());
  const Rect own = rect != nullptr ? rect->GetScreenRect(parentRect) : Rect{};
  const GroupState groups = CanvasGroup::Combine(parentGroups, object);
  if (rect != nullptr) {
    // An object's own graphics are added before its children are visited, so children draw on top
    // of their parent.
    for (const auto& c : object.Components()) {
      auto* g = ComponentCast<Graphic>(c.get());
      if (g == nullptr || !g->IsEnabled()) continue;
      UiElement e;
      e.graphic = g;
      e.canvas = root;
      e.screenRect = own;
      e.color = g->color.WithAlpha(g->color.a * groups.alpha);
      // An element with no area is still listed for drawing, but it cannot be hit.
      e.takesClicks = g->raycastTarget && groups.TakesClicks() && own.width > 0 && own.height > 0;
      out.push_back(e);
    }
  }
  // Children of an object without a RectTransform measure against the root rectangle.
  const Vec2 screen = RectTransform::RootSize();
  const Rect childFrame = rect != nullptr ? own : Rect{0, 0, screen.x, screen.y};
  for (Transform* child : object.GetTransform().Children())
    Collect(child->GetSceneObject(), root, childFrame, groups, out);
}

std::vector<UiElement> UiSystem::CollectElements() const {
  std::vector<UiElement> out;
  for (Canvas* root : RootCanvases()) {
    SceneObject& object = root->GetSceneObject();
    const SceneObject* parent = object.Parent();
    // Groups on objects above the root canvas still fade or block it, so the walk starts from
    // their combined state.
    const GroupState above = parent != nullptr ? CanvasGroup::StateOf(*parent) : GroupState{};
    const Vec2 screen = RectTransform::RootSize();
    // The whole screen is the frame, unless the parent has a RectTransform whose rectangle
    // replaces it.
    Rect frame{0, 0, screen.x, screen.y};
    if (auto* parentRect =
            ComponentCast<RectTransform>(parent != nullptr ? &parent->GetTransform() : nullptr))
      frame = parentRect->GetScreenRect();
    Collect(object, root, frame, above, out);
  }
  return out;
}

Graphic* UiSystem::Raycast(const Vec2& screenPoint) const {
  return TopElementAt(CollectElements(), screenPoint);
}

Graphic* UiSystem::TopElementAt(const std::vector<UiElement>& elements, const Vec2& screenPoint) {
  // Elements that take no clicks are passed over, so a point on one reaches whatever lies beneath
  // it.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->takesClicks && it->screenRect.Contains(screenPoint)) return it->graphic;
  return nullptr;
}

std::vector<Graphic*> UiSystem::RaycastAll(const Vec2& screenPoint) const {
  std::vector<Graphic*> hits;
  const std::vector<UiElement> elements = CollectElements();
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->takesClicks && it->screenRect.Contains(screenPoint)) hits.push_back(it->graphic);
  return hits;
}

void UiSystem::AddCanvas(Canvas& canvas) {
  // Adding a canvas twice has no effect; a second entry would list its elements twice.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

void UiSystem::AddLayoutGroup(HorizontalLayoutGroup& group) {
  if (std::find(layoutGroups_.begin(), layoutGroups_.end(), &group) == layoutGroups_.end())
    layoutGroups_.push_back(&group);
}

void UiSystem::RemoveLayoutGroup(HorizontalLayoutGroup& group) {
  std::erase(layoutGroups_, &group);
}

}  // namespace engine
