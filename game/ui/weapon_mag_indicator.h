#pragma once
// WeaponMagIndicator: the HUD strip that shows the player's magazine, one icon per bullet and a
// counter. It slides in from the left when shooting is switched on and out when it is switched
// off, rebuilding its icons on every slide-in and again when the weapon then reports more bullets
// than the row holds (a refill heard after the switch), so the row is whole whichever of the two
// hears the switch first. Spent bullets darken icons from the front of the row; nothing lights
// them again before the next rebuild.
//
// Its own transform must be a rectangular UI transform: it slides by its anchored x. Being the
// watched weapon's listener of AmmoChanged, it is also what makes that weapon spend bullets.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "game/ui/weapon_bullet_indicator.h"
#include "game/weapons/generic_weapon.h"
#include "game/weapons/tap_to_shoot_handler.h"

namespace Ui::WeaponBulletIndicator {

class WeaponMagIndicator : public engine::Behaviour {
 public:
  /// Anchored x of the strip while shooting is on, and while it is off.
  static constexpr float kShownX = 25.0f;
  static constexpr float kHiddenX = -125.0f;
  /// Seconds of one slide.
  static constexpr float kSlideSeconds = 1.0f;

  /// Authored: one icon, the row that holds the icons, the counter.
  engine::Ref<WeaponBulletIndicator> bulletTemplate;
  engine::Ref<engine::RectTransform> root;
  engine::Ref<engine::Text> counter;

  /// Keeps both and listens to the weapon's count and the handler's switch for good; injecting
  /// again listens to the new ones only.
  void Inject(Weapon::GenericWeapon* weapon, TapToShootHandler* tapToShootHandler);

  /// Destroys the icons and builds one lit icon per bullet the weapon holds now.
  void Setup();
  /// Slides in (and rebuilds) or out, from wherever the strip is.
  void OnStateChanged(bool active);
  /// Darkens the first icons for the bullets spent and shows the count.
  void OnWeaponAmmoChanged(int remain);

  /// The icons of the last rebuild, in creation order.
  const std::vector<engine::Ref<WeaponBulletIndicator>>& Indicators() const { return indicators_; }
  bool IsSliding() const { return slideTween_.IsActive(); }

  void OnDestroy() override;

 private:
  engine::Ref<Weapon::GenericWeapon> weapon_;
  engine::Ref<TapToShootHandler> tapToShootHandler_;
  std::vector<engine::Ref<WeaponBulletIndicator>> indicators_;
  engine::tween::Tween slideTween_;
};

}  // namespace Ui::WeaponBulletIndicator
