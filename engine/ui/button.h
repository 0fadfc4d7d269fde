#pragma once
// Button: a click handler that calls its click list. The button itself draws nothing and takes no
// taps: an image (or label) on the same object or below it takes the tap, which then travels up
// to the button. A click reaches the listeners when the button is enabled and interactable and
// every UI group above it is interactable; otherwise the tap is swallowed.

#include <functional>

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/ui/pointer_click_handler.h"

namespace engine {

class Button : public Behaviour, public IPointerClickHandler {
 public:
  bool interactable = true;
  /// Authored listeners, then the ones added by code, called in order on every click.
  CallbackList onClick;

  bool IsInteractableSelf() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  /// Own flag and the UI groups above it.
  bool IsInteractable() const;

  /// Adds a code listener to `onClick` that is skipped once `owner` is destroyed, so that a
  /// listener never calls into a dead component. Returns the id for onClick.RemoveListener.
  int AddListener(const Object& owner, std::function<void()> listener);

  /// Calls the click list when the button is active, enabled and interactable.
  void Press();

  void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace engine
