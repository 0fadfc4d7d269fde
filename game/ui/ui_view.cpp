/*
 * Switches a view through its object's active flag; subclasses may override.
 */
#include "game/ui/ui_view.h"

#include "engine/core/scene_object.h"

namespace Framework::UI {

void UIView::Show(bool show) {
  GetSceneObject().SetActive(show);
}

}  // namespace Framework::UI
