/*
 * Registers a canvas with the UI system while it is enabled and stretches a top-level one over the
 * root rectangle, whose size all canvases share.
 */
#include "engine/ui/canvas.h"

#include "engine/core/component_cast.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

Vec2 Canvas::ScreenSize() {
  return RectTransform::RootSize();
}

void Canvas::SetScreenSize(const Vec2& size) {
  RectTransform::SetRootSize(size);
}

void Canvas::ForceUpdateCanvases() {
  UiSystem::Current().UpdateLayout();
}

bool Canvas::IsRootCanvas() const {
  // The walk starts at the parent, so canvases on the same object don't count, and a disabled
  // ancestor canvas is passed over.
  for (const SceneObject* o = GetSceneObject().Parent(); o != nullptr; o = o->Parent())
    for (const Canvas* c : o->GetComponents<Canvas>())
      if (c->IsEnabled()) return false;
  return true;
}

Rect Canvas::GetScreenRect() const {
  if (auto* rect = ComponentCast<RectTransform>(&GetTransform())) return rect->GetScreenRect();
  const Vec2 size = ScreenSize();
  return {0, 0, size.x, size.y};
}

void Canvas::FitToScreen() {
  auto* rect = ComponentCast<RectTransform>(&GetTransform());
  if (rect == nullptr || ComponentCast<RectTransform>(rect->GetParent()) != nullptr) return;
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 0.5f};
  rect->anchoredPosition = {0, 0};
  rect->sizeDelta = {0, 0};
  const Vec3 scale = rect->GetLocalScale();
  // Only x and y are reset, as another scale there would pull the rectangle off the screen edges;
  // z is kept.
  rect->SetLocalScale({1, 1, scale.z});
}

void Canvas::Awake() {
  FitToScreen();
}

void Canvas::OnEnable() {
  UiSystem::Current().AddCanvas(*this);
}

void Canvas::OnDisable() {
  // Either lookup may give null, and then there is no list to leave.
  if (Engine* engine = Engine::TryCurrent())
    if (UiSystem* ui = engine->FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
