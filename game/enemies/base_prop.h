#pragma once
// BaseProp: a shootable object of the set. The first hit that reaches it breaks it: the shot's
// push goes to its rigid body, OnTriggered tells the shoot-target listeners (an enemy group that
// uses the prop as a kill switch among them), the kind's Hit() switches its looks, onBroken is
// called and the component disables itself, so that weapons stop aiming at it.
//
// Entry is not guarded by Enabled: a shot that was already flying when the prop broke breaks it
// once more (the push, OnTriggered, Hit, onBroken all run again). Nothing restores a broken prop.

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/weapons/shoot_target.h"

namespace engine {
class Rigidbody;
}

class BaseProp : public engine::Behaviour, public IShootTarget {
 public:
  /// Authored: called every time the prop breaks.
  engine::CallbackList onBroken;

  /// Props show no hit marker.
  bool EmitHitMarker() const override { return false; }
  bool Enabled() const override { return IsEnabled(); }
  void SetEnabled(bool enabled) override { Behaviour::SetEnabled(enabled); }
  /// The prop's own transform.
  engine::Transform* Target() const override { return &GetTransform(); }
  /// Raised with a record of the prop's own position and no direction, push or ability, whatever
  /// the shot was.
  engine::Event<Weapon::WeaponHit>& OnTriggered() override { return onTriggered_; }

  /// Pushes the rigid body of the prop's object (if any) by `hit.dir * hit.impulse` as an
  /// impulse, raises OnTriggered, runs Hit(), calls onBroken and disables the component.
  void Trigger(Weapon::WeaponHit hit) override;
  /// Breaks the prop without a shot (for authored events): a unit upward impulse on the rigid
  /// body (if any), Hit(), onBroken, disabled. OnTriggered is not raised, so kill-switch groups
  /// do not react.
  void Break();

 protected:
  /// The kind's breaking: switches looks, plays effects. Nothing here.
  virtual void Hit() {}
  /// The blast of a breaking prop, shared by the kinds that throw pieces: activates the piece's
  /// object and pushes it away from the prop's position with a velocity change of strength 7.2
  /// that falls off to nothing at 3.5 units (upward modifier -0.05: the blast comes from 0.05
  /// above the prop's position, so pieces level with it fly slightly downwards). Mass does not
  /// matter.
  void BlowPieceAway(engine::Rigidbody& piece) const;

 private:
  void Broken();

  engine::Event<Weapon::WeaponHit> onTriggered_;
};
