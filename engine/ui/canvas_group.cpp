#include "engine/ui/canvas_group.h"

#include <algorithm>

namespace engine {

void CanvasGroup::SetAlpha(float value) {
  alpha = std::clamp(value, 0.0f, 1.0f);
}

GroupState CanvasGroup::StateOf(const SceneObject& object) {
  GroupState state;
  for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
    bool stop = false;
    for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
      if (!g->IsEnabled()) continue;
      state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
      state.interactable = state.interactable && g->interactable;
      state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return state;
}

}  // namespace engine
