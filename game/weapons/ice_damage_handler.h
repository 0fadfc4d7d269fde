#pragma once
// IceDamageHandler: the enemy freezes. Frost comes on, an ice shell grows around the body, the
// animation slows to a stop and the body turns an over-bright blue; after 1.2 seconds the frost
// stops and the frozen body stays standing in its pose (animated mode, playback speed 0). The
// rampage run freezes it in 0.2 seconds and lets it fall.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/particle_effect.h"
#include "game/weapons/elemental_damage_handler.h"

namespace Weapon::AmmoEffects {

class IceDamageHandler : public ElementalDamageHandler {
 public:
  /// Authored: the frost particles.
  engine::Ref<engine::ParticleEffect> iceFx;
  /// Authored: the ice shell, grown from nothing to (1, 1.2, 1).
  engine::Ref<engine::Transform> ice;

  /// The frozen emission: the ice blue (0, 0.16015625, 0.75390625) scaled so that its mean
  /// channel is 4.53, about (0, 2.381, 11.209), alpha 1.
  static engine::Color FrozenEmission();

  void Awake() override;

 protected:
  /// Frost on, "Burning" set, the shell grows in 1 s, TweenAnimSpeed(0, 1.2), colours to white
  /// and the frozen emission in 0.2 s; after 1.2 s the frost stops (children too), the callback
  /// runs, and then Ragdoll(false) leaves the body standing.
  void HandleAsStandalone(Enemy::BaseEnemy& enemy,
                          std::function<void()> effectEndedCallback) override;
  /// Frost on, TweenAnimSpeed(0, 0.2), the frozen colours in 0.2 s; after 0.2 s the frost stops,
  /// Ragdoll(true), then the callback.
  void HandleAsRampage(Enemy::BaseEnemy& enemy, std::function<void()> effectEndedCallback) override;
};

}  // namespace Weapon::AmmoEffects
