#pragma once
// WeaponBulletIndicator: one bullet icon of the magazine strip. An icon whose image is disabled
// stands for a spent bullet.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace Ui::WeaponBulletIndicator {

class WeaponBulletIndicator : public engine::Component {
 public:
  /// Authored: the icon's image.
  engine::Ref<engine::Image> indicator;

  /// The enabled flag of the icon's image (false without an image).
  bool Enabled() const;
  void SetEnabled(bool enabled);
};

}  // namespace Ui::WeaponBulletIndicator
