/*
 * Hides before raising, so a Clicked listener can show the surface again.
 */
#include "game/ui/tap_to_shoot.h"

namespace Framework::UI {

void TapToShoot::OnPointerClick(const engine::PointerEventData&) {
  Show(false);
  Clicked.Raise();
}

}  // namespace Framework::UI
