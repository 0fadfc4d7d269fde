#pragma once
// UiSystem: the engine's view of every canvas. It keeps the enabled canvases and layout groups
// (they register themselves), runs the layout pass after LateUpdate each frame, lists the
// elements in drawing order for a front end, and finds the element under a screen point.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas_group.h"

namespace engine {

class Canvas;
class Graphic;
class HorizontalLayoutGroup;

/// One element to draw, as the UI sees it this moment.
struct UiElement {
  Graphic* graphic = nullptr;
  /// The top-level canvas the element belongs to.
  Canvas* canvas = nullptr;
  Rect screenRect;
  /// The graphic's colour with its alpha multiplied by the groups above it.
  Color color;
  /// Whether a tap inside `screenRect` may land on this element.
  bool takesClicks = false;
};

class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;

  /// The UI system of the current engine (created on first use).
  static UiSystem& Current();

  void RunPhase(Phase phase) override;

  /// The layout pass: top-level canvases cover the screen, then every enabled layout group
  /// arranges its children, parents before children.
  void UpdateLayout();

  /// Top-level enabled canvases in drawing order (sorting order, then hierarchy order).
  std::vector<Canvas*> RootCanvases() const;
  /// Every enabled graphic on an active object below an enabled canvas, in drawing order (the
  /// first is drawn first, the last is on top).
  std::vector<UiElement> CollectElements() const;
  /// The top-most element at `screenPoint` that takes clicks, or null.
  Graphic* Raycast(const Vec2& screenPoint) const;
  /// Every element at `screenPoint` that takes clicks, top-most first.
  std::vector<Graphic*> RaycastAll(const Vec2& screenPoint) const;
  /// Raycast over elements collected before (CollectElements), for many points on one picture
  /// of the UI.
  static Graphic* TopElementAt(const std::vector<UiElement>& elements, const Vec2& screenPoint);

  // Registration, called by the components themselves.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void AddLayoutGroup(HorizontalLayoutGroup& group);
  void RemoveLayoutGroup(HorizontalLayoutGroup& group);

 private:
  void Collect(SceneObject& object, Canvas* root, const Rect& parentRect,
               const GroupState& parentGroups, std::vector<UiElement>& out) const;

  Engine& engine_;
  std::vector<Canvas*> canvases_;
  std::vector<HorizontalLayoutGroup*> layoutGroups_;
};

}  // namespace engine
