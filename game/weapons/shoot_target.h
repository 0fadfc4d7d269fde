#pragma once
// IShootTarget: anything a shot can hit. Implemented by components; the tap handler finds it on
// the object of the collider a ray hits.

#include "engine/core/event.h"
#include "engine/core/transform.h"
#include "game/weapons/weapon_hit.h"

class IShootTarget {
 public:
  virtual ~IShootTarget() = default;
  /// Whether a hit here shows the ammunition's hit splash.
  virtual bool EmitHitMarker() const = 0;
  /// False while the target cannot be shot at.
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  /// The point to aim at; its object identifies the target.
  virtual engine::Transform* Target() const = 0;
  /// Raised when the target accepts a hit.
  virtual engine::Event<Weapon::WeaponHit>& OnTriggered() = 0;
  /// Called by the ammunition when its flight ends here.
  virtual void Trigger(Weapon::WeaponHit hit) = 0;
};
