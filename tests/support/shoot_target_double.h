#pragma once
// ShootTargetDouble: a shoot target for tests. It records every hit it is given and, while
// `accept` is set, raises OnTriggered with it. Registered as "Tests.ShootTarget" with the fields
// emitHitMarker, accept and aim.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "game/weapons/shoot_target.h"

namespace testing_support {

class ShootTargetDouble : public engine::Behaviour, public IShootTarget {
 public:
  bool emitHitMarker = true;
  bool accept = true;
  /// The aim point; the target's own transform when unset.
  engine::Ref<engine::Transform> aim;

  std::vector<Weapon::WeaponHit> hits;

  bool EmitHitMarker() const override { return emitHitMarker; }
  bool Enabled() const override { return IsEnabled(); }
  void SetEnabled(bool enabled) override { Behaviour::SetEnabled(enabled); }
  engine::Transform* Target() const override {
    if (engine::Transform* t = aim.Get()) return t;
    return &GetTransform();
  }
  engine::Event<Weapon::WeaponHit>& OnTriggered() override { return triggered_; }
  void Trigger(Weapon::WeaponHit hit) override {
    hits.push_back(hit);
    if (accept) triggered_.Raise(hit);
  }

 private:
  engine::Event<Weapon::WeaponHit> triggered_;
};

}  // namespace testing_support
