/*
 * Gates clicks: OnPointerClick goes through Press, which invokes the click list only if the button
 * is active, enabled and interactable, UI groups included.
 */
#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Button::IsInteractable() const {
  return interactable && CanvasGroup::StateOf(GetSceneObject()).interactable;
}

int Button::AddListener(const Object& owner, std::function<void()> listener) {
  // Captures the owner's lifetime, not the owner, so the check still works after its destruction.
  return onClick.AddListener([lifetime = owner.Control(), listener = std::move(listener)] {
    if (IsAlive(lifetime)) listener();
  });
}

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  Press();
}

}  // namespace engine
