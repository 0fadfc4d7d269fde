#pragma once
// ActorAnimatorActions: the player's animation for authored callbacks (spline triggers, step
// callback lists). It injects the components of its own object at wake-up, which hands it the
// player's character. Parameter writes reach only the controllers that declare the parameter;
// playback calls reach all of the player's controllers.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/enemies/animated_ragdoll_entity.h"

class PlayerCharacter;

namespace SplineScenario {

class ActorAnimatorActions : public engine::Behaviour {
 public:
  /// Keeps the player's character.
  void Inject(PlayerCharacter* actor);
  /// Injects the components of this object.
  void Awake() override;

  /// Writes `mstate` to the integer parameter "Movement".
  void MovementState(int mstate);
  /// Sets the trigger parameter `trigger`.
  void FireTrigger(const std::string& trigger);
  /// Every controller plays `stateName`.
  void Play(const std::string& stateName);
  /// Every controller's playback speed becomes `spd` (a speed tween of no duration, which also
  /// ends a speed tween still running).
  void AnimSpeed(float spd);

  /// The injected player.
  Misc::AnimatedRagdollEntity* Player() const { return player_.Get(); }

 private:
  engine::Ref<Misc::AnimatedRagdollEntity> player_;
};

}  // namespace SplineScenario
