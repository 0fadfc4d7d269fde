#pragma once
// SkipButtonSlider: shows a skip button that slides into place after a pause. Showing waits
// `delayForSkip` seconds, then moves the button onto `slideAnchor` over half that time; hiding
// puts the button back at the height it had at wake-up. Nothing in the game calls Show: it is
// there for authored UI events.
//
// On a UI (a button and an anchor with rectangle transforms) positions are screen positions of
// the pivots: the button slides until its pivot sits on the anchor's, and goes back to the
// captured screen height. Elsewhere the button's local position moves to the anchor's local
// position and goes back to the captured world height.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/sequence.h"
#include "engine/ui/button.h"

namespace Framework::UI {

class SkipButtonSlider : public engine::Behaviour {
 public:
  /// Authored: the button that slides.
  engine::Ref<engine::Button> skip;
  /// Seconds of the pause before the slide; the slide takes half as long.
  float delayForSkip = 1.2f;
  /// Authored: where the button slides to.
  engine::Ref<engine::Transform> slideAnchor;

  /// Stops a running slide; shows the button and starts its slide, or hides it and puts it back.
  void Show(bool show);

  /// The height captured at wake-up (screen pixels on a UI, else world units).
  float SkipStartY() const { return skipStartY_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::tween::Sequence tween_;
  engine::Ref<engine::Transform> skipRt_;
  float skipStartY_ = 0.0f;
};

}  // namespace Framework::UI
