/*
 * Folds the enabled groups from the root down to an object into one state: alphas multiply, and
 * each switch stays on only while every counted group has it on.
 */
#include "engine/ui/canvas_group.h"
#include "engine/core/component_cast.h"

#include <algorithm>

namespace engine {

void CanvasGroup::SetAlpha(float value) {
  alpha = std::clamp(value, 0.0f, 1.0f);
}

GroupState CanvasGroup::StateOf(const SceneObject& object) {
  const SceneObject* parent = object.Parent();
  return Combine(parent != nullptr ? StateOf(*parent) : GroupState{}, object);
}

GroupState CanvasGroup::Combine(const GroupState& parentState, const SceneObject& object) {
  // Two passes without allocating: this runs for every object of a UI walk.
  bool any = false;
  bool ignoreParents = false;
  for (const auto& c : object.Components()) {
    const auto* g = ComponentCast<const CanvasGroup>(c.get());
    if (g == nullptr || !g->IsEnabled()) continue;
    any = true;
    ignoreParents = ignoreParents || g->ignoreParentGroups;
  }
  if (!any) return parentState;
  // One ignoring group drops the inherited state for all groups on this object, whatever their
  // order, hence the earlier pass.
  GroupState state = ignoreParents ? GroupState{} : parentState;
  for (const auto& c : object.Components()) {
    const auto* g = ComponentCast<const CanvasGroup>(c.get());
    if (g == nullptr || !g->IsEnabled()) continue;
    // The public field can bypass SetAlpha, so it is clamped here: parent 0.5 with groups 0.5 and
    // 2 gives 0.25.
    state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    state.interactable = state.interactable && g->interactable;
    state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
  }
  return state;
}

}  // namespace engine
