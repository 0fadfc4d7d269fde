#pragma once
// FireDamageHandler: the enemy burns. Flames come on, the body chars to black, and after two
// seconds the flames stop and the body falls as a ragdoll. The rampage run is quicker: charred
// in 0.4 seconds, then the fall.

#include "engine/core/ref.h"
#include "engine/render/particle_effect.h"
#include "game/weapons/elemental_damage_handler.h"

namespace Weapon::AmmoEffects {

class FireDamageHandler : public ElementalDamageHandler {
 public:
  /// Authored: the flames; their object is activated when the effect starts.
  engine::Ref<engine::ParticleEffect> fireFx;

  void Awake() override;

 protected:
  /// Flames on, "Burning" set, colours to black in 0.4 s; after 2 s the flames stop emitting
  /// (children too), Ragdoll(true), then the callback.
  void HandleAsStandalone(Enemy::BaseEnemy& enemy,
                          std::function<void()> effectEndedCallback) override;
  /// Flames on, colours to black in 0.4 s; after 0.4 s Ragdoll(true), then the callback.
  void HandleAsRampage(Enemy::BaseEnemy& enemy, std::function<void()> effectEndedCallback) override;
};

}  // namespace Weapon::AmmoEffects
