#pragma once
// SoftMask: masks the UI elements below its object (not its own) to its rectangle, fading them
// out over `softness` canvas pixels inside each edge (a scrolling shop list fades at its ends
// instead of being cut). A mask works in one of four layers (`layer` 0..3); an element below it
// shows through it when its SoftMaskable is visible in that layer (an element without one is
// visible in the first layer only) and is hidden by it otherwise. Masks below masks intersect.
// Only enabled masks on active objects with a RectTransform count. The mask object's own graphic
// is drawn only with `showMaskGraphic`. Masks change what is drawn, never which element takes a
// tap.

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene_object.h"

namespace engine {

/// What the soft masks above an element do to it.
struct SoftClip {
  /// A mask above hides the element (it is not visible in that mask's layer).
  bool hidden = false;
  /// The element is drawn only inside `rect`, faded over `softness` pixels at its edges.
  bool clipped = false;
  Rect rect;
  float softness = 0;
};

class SoftMask : public Behaviour {
 public:
  /// Width in canvas pixels of the fade inside each edge (0: a hard edge).
  float softness = 20.0f;
  /// Mask layer 0..3.
  int layer = 0;
  /// Whether the mask object's own graphic is drawn.
  bool showMaskGraphic = false;

  /// The combined effect of the masks on the ancestors of `element`.
  static SoftClip ClipOf(const SceneObject& element);
  /// Whether `object` carries an enabled mask that hides its own graphic.
  static bool HidesOwnGraphic(const SceneObject& object);
};

}  // namespace engine
