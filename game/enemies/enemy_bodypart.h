#pragma once
// EnemyBodypart: the shoot target on one hit zone of an enemy (a bone with its rigid body). A
// hit pushes the bone along the shot (which does nothing while the enemy is animated and its
// bones are kinematic) and is passed on through OnTriggered, to the enemy and to the shot's own
// piece of ammunition. A disabled part (a ragdolled enemy, or a zone whose hit has been dealt
// with) ignores hits, also those already in flight.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/weapons/shoot_target.h"

namespace Enemy {

class EnemyBodypart : public engine::Behaviour, public IShootTarget {
 public:
  /// Authored: whether a hit here shows the ammunition's hit splash.
  bool emitHitMarker = true;

  bool EmitHitMarker() const override { return emitHitMarker; }
  /// The component's enabled flag.
  bool Enabled() const override { return IsEnabled(); }
  void SetEnabled(bool enabled) override { Behaviour::SetEnabled(enabled); }
  /// The part's own transform.
  engine::Transform* Target() const override { return &GetTransform(); }
  engine::Event<Weapon::WeaponHit>& OnTriggered() override { return onTriggered_; }
  /// Ignored while disabled, and on an object without a rigid body (logged the first time);
  /// otherwise adds `hit.dir * hit.impulse` to the bone as an impulse, then raises OnTriggered
  /// with the same hit.
  void Trigger(Weapon::WeaponHit hit) override;

 private:
  engine::Event<Weapon::WeaponHit> onTriggered_;
  bool reportedNoBody_ = false;
};

}  // namespace Enemy
