#include "game/player/actor_animator_actions.h"

#include "game/injection/injector.h"
#include "game/player/player_character.h"

namespace SplineScenario {

void ActorAnimatorActions::Awake() {
  kantrel::Injector::InjectToSceneObject(GetSceneObject(), false);
}

void ActorAnimatorActions::Inject(PlayerCharacter* actor) {
  player_ = actor;
}

// An action called before a player was injected throws the engine's dead-reference error, which
// names the missing object, rather than doing nothing unnoticed.
void ActorAnimatorActions::MovementState(int mstate) {
  player_->SetStateInt(kMovementParameter, mstate);
}

void ActorAnimatorActions::FireTrigger(const std::string& trigger) {
  player_->StateTrigger(trigger);
}

void ActorAnimatorActions::Play(const std::string& stateName) {
  player_->Play(stateName);
}

void ActorAnimatorActions::AnimSpeed(float spd) {
  player_->TweenAnimSpeed(spd, 0.0f);
}

}  // namespace SplineScenario
