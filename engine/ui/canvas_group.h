#pragma once
// CanvasGroup: a UI group. Its alpha multiplies the alpha of everything below it (and of the
// groups below it); `interactable` off makes the buttons below it ignore clicks; `blocksRaycasts`
// off lets taps through every element below it. A group with an effective alpha of 0 also lets
// taps through. With `ignoreParentGroups` the groups above this one are not taken into account.
// Only enabled groups on active objects count.

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

/// The combined effect of the groups on an object and its ancestors.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Whether a tap may reach an element in this state.
  bool TakesClicks() const { return blocksRaycasts && alpha > 0.0f; }
};

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float GetAlpha() const { return alpha; }
  /// Clamps to 0..1.
  void SetAlpha(float value);
  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  bool GetBlocksRaycasts() const { return blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

  /// The effect of every enabled group on `object` and its ancestors (up to and including the
  /// nearest group that ignores its parent groups).
  static GroupState StateOf(const SceneObject& object);
  /// The state of `object` given the state of its parent: what StateOf computes one level at a
  /// time, for walks down a hierarchy.
  static GroupState Combine(const GroupState& parentState, const SceneObject& object);
};

}  // namespace engine
