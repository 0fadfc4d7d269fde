#pragma once
// AcidBubbleDamageHandler: the enemy dissolves in acid. The stand-alone run turns the body
// white with a green glow over 1.3 seconds, lets acid particles out after 0.8 seconds, and ends
// at 1.3 seconds; the body keeps its pose and is not ragdolled. The rampage run traps the enemy
// in a bubble: a copy of the bubble template appears at `acidBubble`, rises with the enemy
// held kinematic, and bursts after 1.75 seconds with a splash and a quick green glow.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "game/weapons/elemental_damage_handler.h"

namespace Weapon::AmmoEffects {

class AcidBubbleDamageHandler : public ElementalDamageHandler {
 public:
  /// Authored: the acid particles, activated during the dissolve.
  engine::Ref<engine::SceneObject> acidParticleSystem;
  /// Authored (rampage run): the bubble template; its first particle effect is the splash.
  engine::Ref<engine::SceneObject> acidBubbleTemplate;
  /// Authored (rampage run): where the bubble appears (as a child) and what rises with it.
  engine::Ref<engine::Transform> acidBubble;
  /// Authored (rampage run): real seconds before the bubble rises.
  float bubbleElevationDelay = 0.8f;
  /// Authored (rampage run): seconds (scaled) the rise takes.
  float bubbleElevationTime = 0.3f;
  /// Authored (rampage run): how far `acidBubble` rises.
  float bubbleElevation = 1.711f;

  /// The glow of a colour change of strength `factor`: (0, 0.234375 * factor, 0, 1).
  static engine::Color AcidEmission(float factor);

  void Awake() override;

 protected:
  /// Colours to white and AcidEmission(8) in 1.3 s; after 0.8 s the acid particles come on;
  /// after 1.3 s the callback.
  void HandleAsStandalone(Enemy::BaseEnemy& enemy,
                          std::function<void()> effectEndedCallback) override;
  /// The bubble appears; after `bubbleElevationDelay` it rises by `bubbleElevation` over
  /// `bubbleElevationTime`, the enemy (made kinematic) to that height plus this component's
  /// local height plus 1.5; after 1.75 s the enemy is made non-kinematic, the splash plays, the
  /// bubble's skinned mesh is hidden, colours go to white and AcidEmission(2.85) in 0.1 s, and
  /// the callback runs.
  void HandleAsRampage(Enemy::BaseEnemy& enemy, std::function<void()> effectEndedCallback) override;

 private:
  void ColourChange(float factor, float duration);
};

}  // namespace Weapon::AmmoEffects
