/*
 * Keeps a single subscription to one character, with heard_ separating a listener whose hit has
 * come from one that never subscribed.
 */
#include "game/scenario/player_hit_listener.h"

namespace CustomScenarioSteps {

void PlayerHitListener::Listen(PlayerCharacter* actor, const engine::Object& owner,
                               std::function<void()> onHit) {
  // Repeated injections of the same character end here; after a hit the subscription is empty, so
  // heard_ is what prevents a second one.
  if (actor_ == actor && (IsListening() || heard_)) return;
  if (PlayerCharacter* old = actor_.Get(); old != nullptr && IsListening())
    old->OnTriggered().Unsubscribe(subscription_);
  subscription_ = {};
  heard_ = false;
  actor_ = actor;
  // An unbound character has been logged by the container; there is nothing to listen to.
  if (actor == nullptr) return;
  subscription_ = actor->OnTriggered().Subscribe(
      [token = owner.Control(), onHit = std::move(onHit)](Weapon::WeaponHit) {
        // Tested first because onHit may hold a raw pointer to the owner.
        if (engine::IsAlive(token)) onHit();
      });
}

void PlayerHitListener::StopListening() {
  if (PlayerCharacter* actor = actor_.Get(); actor != nullptr && IsListening())
    actor->OnTriggered().Unsubscribe(subscription_);
  subscription_ = {};
  heard_ = true;
}

}  // namespace CustomScenarioSteps
