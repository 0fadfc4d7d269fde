/*
 * Sets the tap handler's enabled flag through SetShooting, which does nothing without a handler.
 * Play, Apply, Revert and the player's hit differ in the value they pass, and only play reports
 * completion.
 */
#include "game/scenario/switch_shooting_ability_step.h"

namespace CustomScenarioSteps {

void SwitchShootingAbilityStep::Inject(TapToShootHandler* shootHandler, PlayerCharacter* actor) {
  shootHandler_ = shootHandler;
  hit_.Listen(actor, *this, [this] { OnPlayerHit(); });
}

void SwitchShootingAbilityStep::PlayInternal() {
  SetShooting(canShoot);
  Done();
}

void SwitchShootingAbilityStep::Apply() {
  SetShooting(canShoot);
}

void SwitchShootingAbilityStep::Revert() {
  // Derived from canShoot, not from an earlier state: with canShoot false this turns shooting on,
  // even if it was off before.
  SetShooting(!canShoot);
}

void SwitchShootingAbilityStep::SetShooting(bool on) {
  // An unbound tap handler has been logged by the container.
  if (TapToShootHandler* handler = shootHandler_.Get()) handler->SetEnabled(on);
}

void SwitchShootingAbilityStep::OnPlayerHit() {
  hit_.StopListening();
  SetShooting(false);
  onCompleted = nullptr;
}

}  // namespace CustomScenarioSteps
