#pragma once
// StoneDamageHandler: the enemy turns to stone. A stone shell grows around the body, the
// animation stops and the body's shaders blend to their "_Mono" look; after 0.8 seconds the
// statue falls as a ragdoll, its dust is released and, when the enemy has a dustifier, the
// body crumbles into dust.

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/weapons/elemental_damage_handler.h"

namespace Weapon::AmmoEffects {

class StoneDamageHandler : public ElementalDamageHandler {
 public:
  /// Authored: the dust released when the statue falls.
  engine::Ref<engine::SceneObject> dustParticleSystem;
  /// Authored: the stone shell, grown from nothing to (1, 1.2, 1).
  engine::Ref<engine::Transform> ice;

  /// The id of the material property "_Mono", taken once.
  static int MonoId();

  void Awake() override;

 protected:
  /// "Burning" set, the shell grows in 0.4 s, TweenAnimSpeed(0, 0.4), "_Mono" to 1 in 0.3 s on
  /// the materials that have it; after 0.8 s the dust comes on, Ragdoll(true), Dustify when the
  /// enemy has a dustifier, then the callback.
  void HandleAsStandalone(Enemy::BaseEnemy& enemy,
                          std::function<void()> effectEndedCallback) override;
  /// "_Mono" to 1 in 0.3 s, TweenAnimSpeed(0, 0.2); after 0.4 s the callback, then the dust,
  /// Ragdoll(true) and Dustify.
  void HandleAsRampage(Enemy::BaseEnemy& enemy, std::function<void()> effectEndedCallback) override;
};

}  // namespace Weapon::AmmoEffects
