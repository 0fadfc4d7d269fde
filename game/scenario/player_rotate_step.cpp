/*
 * Turns the player with one linked tween whose completion calls Done; a hit clears the stored
 * callback but leaves the tween alone.
 */
#include "game/scenario/player_rotate_step.h"

#include "engine/tween/transform_tweens.h"

namespace CustomScenarioSteps {

void PlayerRotateStep::Inject(PlayerCharacter* actor) {
  hit_.Listen(actor, *this, [this] { OnPlayerHit(); });
}

void PlayerRotateStep::PlayInternal() {
  tween_.Kill();
  engine::Transform& player = Actor()->GetTransform();
  // The goal is fixed at play time: a yaw of 90 with 45 added turns to 135, and a replay from
  // there to 180.
  tween_ = engine::tween::Rotate(player, player.GetEulerAngles() + addRotation, time,
                                 engine::tween::RotateMode::Fast)
               .SetLink(*this)
               .OnComplete([this] { Done(); });
}

void PlayerRotateStep::StopImmediatelyInternal() {
  tween_.Kill();
}

void PlayerRotateStep::OnPlayerHit() {
  hit_.StopListening();
  onCompleted = nullptr;
}

}  // namespace CustomScenarioSteps
