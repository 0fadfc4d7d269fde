#include "game/ui/weapon_mag_indicator.h"

#include <algorithm>
#include <string>

#include "engine/assets/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "engine/tween/ui_tweens.h"

namespace Ui::WeaponBulletIndicator {

void WeaponMagIndicator::Inject(Weapon::GenericWeapon* weapon,
                                TapToShootHandler* tapToShootHandler) {
  // Injecting again moves the subscriptions instead of adding a second pair, so one switch
  // rebuilds the strip once.
  if (weapon != weapon_.Get()) {
    if (Weapon::GenericWeapon* old = weapon_.Get())
      old->AmmoChanged.Unsubscribe(this, &WeaponMagIndicator::OnWeaponAmmoChanged);
    weapon_ = weapon;
    if (weapon != nullptr)
      weapon->AmmoChanged.Subscribe(this, &WeaponMagIndicator::OnWeaponAmmoChanged);
  }
  if (tapToShootHandler != tapToShootHandler_.Get()) {
    if (TapToShootHandler* old = tapToShootHandler_.Get())
      old->StateChanged.Unsubscribe(this, &WeaponMagIndicator::OnStateChanged);
    tapToShootHandler_ = tapToShootHandler;
    if (tapToShootHandler != nullptr)
      tapToShootHandler->StateChanged.Subscribe(this, &WeaponMagIndicator::OnStateChanged);
  }
}

void WeaponMagIndicator::OnStateChanged(bool active) {
  // Two slides must not drive the same anchored x, so the running one ends before another starts.
  if (slideTween_.IsSet()) slideTween_.Kill();
  slideTween_.Reset();
  if (auto* strip = dynamic_cast<engine::RectTransform*>(&GetTransform())) {
    engine::tween::Tween slide =
        engine::tween::AnchorPosX(*strip, active ? kShownX : kHiddenX, kSlideSeconds);
    // Either end of the slide forgets it, unless a newer slide has replaced it by then.
    auto forget = [this, slide] {
      if (slideTween_ == slide) slideTween_.Reset();
    };
    slide.SetLink(*this).OnComplete(forget).OnKill(forget);
    slideTween_ = slide;
  }
  // Outside the transform check, so the icons are rebuilt even when no slide could be made.
  if (active) Setup();
}

void WeaponMagIndicator::Setup() {
  for (const engine::Ref<WeaponBulletIndicator>& icon : indicators_)
    if (WeaponBulletIndicator* i = icon.Get()) engine::Destroy(&i->GetSceneObject());
  // The references are dropped at once, so destroyed icons do not count towards the row's size in
  // later ammo changes.
  indicators_.clear();

  // Without a weapon the row ends up empty and the counter reads 0.
  const int count = weapon_ ? weapon_->Ammo() : 0;
  if (const WeaponBulletIndicator* iconTemplate = bulletTemplate.Get()) {
    for (int i = 0; i < count; ++i) {
      WeaponBulletIndicator& icon = engine::Instantiate(*iconTemplate, root.Get());
      // Lights the copy even if the template's image is disabled.
      icon.SetEnabled(true);
      indicators_.emplace_back(&icon);
    }
  }
  if (engine::Text* label = counter.Get()) label->SetText(std::to_string(count));
}

void WeaponMagIndicator::OnWeaponAmmoChanged(int remain) {
  // A row built before the weapon refilled (the strip heard the switch first) is too short:
  // the refill rebuilds it, so the row never depends on who hears the switch first.
  const long long row = static_cast<long long>(indicators_.size());
  if (row > 0 && remain > row && weapon_ && weapon_->Ammo() == remain) {
    Setup();
    return;
  }
  // A count below zero (only an authored call can give one) darkens the whole row, no more.
  const long long n = static_cast<long long>(indicators_.size());
  const long long dark = std::min(n, n - static_cast<long long>(remain));
  for (long long i = 0; i < dark; ++i)
    if (WeaponBulletIndicator* icon = indicators_[static_cast<size_t>(i)].Get())
      icon->SetEnabled(false);
  if (engine::Text* label = counter.Get()) label->SetText(std::to_string(remain));
}

void WeaponMagIndicator::OnDestroy() {
  slideTween_.Kill();
}

}  // namespace Ui::WeaponBulletIndicator
