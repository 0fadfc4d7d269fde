#pragma once
// Tutorial: the scene's one pointer overlay that teaches the first shot. Point shows the overlay
// with its pointer over a world object (tracked every frame after the update through the main
// camera); a tap on the overlay raises Done and hides it again. It starts hidden: its wake-up
// deactivates its object, unless that wake-up is the activation Point makes (an overlay authored
// inactive wakes there for the first time).
//
// The overlay's object needs a graphic that takes taps (a full-screen image, transparent or not)
// so that the tap reaches it; levels connect to it through TutorialLink.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/rect_transform.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/pointer_click_handler.h"

namespace Ui {

class Tutorial : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  /// Raised by a tap on the overlay, before it hides.
  engine::Event<> Done;

  // ---- authored -----------------------------------------------------------------------------
  /// The pointer graphic, placed with its pivot on the target's screen point.
  engine::Ref<engine::RectTransform> pointer;
  /// The pointer's animation, restarted at every Point.
  engine::Ref<engine::tween::TweenAnimation> anim;
  /// What the pointer points at; empty while the overlay is idle.
  engine::Ref<engine::Transform> target;

  /// Points at `what`: shows the overlay, restarts the animation and places the pointer over
  /// `what` (kept where it was when there is no main camera). Null only clears the target.
  void Point(engine::Transform* what);

  /// Hides the overlay (see above).
  void Awake() override;
  /// Keeps the pointer over the target while there is one and a main camera.
  void LateUpdate() override;
  /// Raises Done, hides the overlay and forgets the target.
  void OnPointerClick(const engine::PointerEventData& eventData) override;

 private:
  /// Places the pointer over the target through the main camera; false without either.
  bool PlacePointer();

  bool showing_ = false;  // set while Point activates the object
};

}  // namespace Ui
