#pragma once
// DefaultDamageHandler: the damage effect of a shot whose ability has no effect of its own on
// the enemy it hits: the body's shaders blend to their "_Mono" look over 1.5 seconds (scaled
// time), and the completion runs at once, before the blend has moved.

#include <functional>

namespace Enemy {
class BaseEnemy;
}

namespace Weapon::AmmoEffects {

class DefaultDamageHandler {
 public:
  DefaultDamageHandler() = delete;

  /// Tweens "_Mono" to 1 on every material of the enemy's mesh renderers and skinned meshes
  /// (its object and active descendants), then calls `effectEndedCallback` when it is not empty.
  static void Handle(Enemy::BaseEnemy& enemy, const std::function<void()>& effectEndedCallback);

  /// The id of the material property "_Mono", taken once.
  static int MonoId();
};

}  // namespace Weapon::AmmoEffects
