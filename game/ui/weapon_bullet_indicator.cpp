/*
 * Passes the lit state straight to the image and keeps no copy; without an image, SetEnabled does
 * nothing.
 */
#include "game/ui/weapon_bullet_indicator.h"

namespace Ui::WeaponBulletIndicator {

bool WeaponBulletIndicator::Enabled() const {
  const engine::Image* image = indicator.Get();
  return image != nullptr && image->IsEnabled();
}

void WeaponBulletIndicator::SetEnabled(bool enabled) {
  if (engine::Image* image = indicator.Get()) image->SetEnabled(enabled);
}

}  // namespace Ui::WeaponBulletIndicator
