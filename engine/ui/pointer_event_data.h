#pragma once
// PointerEventData: what a click handler learns about one tap.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

struct PointerEventData {
  /// Screen position of the tap, in pixels from the bottom-left corner.
  Vec2 position{0.0f, 0.0f};
  /// Where the press began; a tap presses and releases at the same point.
  Vec2 pressPosition{0.0f, 0.0f};
  int clickCount = 1;
  /// The top-most element under the point that takes clicks.
  Ref<SceneObject> hitObject;
  /// The object whose click handlers receive the tap: `hitObject` or its nearest ancestor with
  /// an active click handler.
  Ref<SceneObject> clickedObject;
};

}  // namespace engine
