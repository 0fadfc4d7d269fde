#pragma once
// PlayerHitListener: a movement step's hold on the player's character and its one subscription
// to the character's OnTriggered. A step is injected several times per scene (at wake-up and once
// per injectable type it is); it subscribes at the first injection of a character and the hit
// handler removes the subscription, so a step reacts to one hit per scene.

#include <functional>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/player/player_character.h"

namespace CustomScenarioSteps {

class PlayerHitListener {
 public:
  /// Keeps `actor` and subscribes `onHit` to its OnTriggered, unless this listener already
  /// listens to it or has heard its hit. Another character replaces the kept one. `onHit` is
  /// not called once `owner` (the step) has been destroyed.
  void Listen(PlayerCharacter* actor, const engine::Object& owner, std::function<void()> onHit);
  /// Removes the subscription and remembers the hit; the character stays kept.
  void StopListening();

  /// The kept character; dereferencing it when there is none throws the engine's
  /// dead-reference error.
  const engine::Ref<PlayerCharacter>& Actor() const { return actor_; }
  bool IsListening() const { return static_cast<bool>(subscription_); }

 private:
  engine::Ref<PlayerCharacter> actor_;
  engine::Subscription subscription_;
  bool heard_ = false;
};

}  // namespace CustomScenarioSteps
