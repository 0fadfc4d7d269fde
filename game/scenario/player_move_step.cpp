/*
 * Builds the walk as a sequence of one or two tweens that ends in Done; a hit clears the stored
 * callback and leaves the tweens running.
 */
#include "game/scenario/player_move_step.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace CustomScenarioSteps {

void PlayerMoveStep::Inject(PlayerCharacter* actor) {
  hit_.Listen(actor, *this, [this] { OnPlayerHit(); });
}

void PlayerMoveStep::PlayInternal() {
  tween_.Kill();
  engine::Transform& player = Actor()->GetTransform();
  const engine::Vec3 waypoint = GetTransform().GetPosition();
  const engine::Vec3 target = targetPosition->GetPosition();
  tween_ = engine::tween::NewSequence();
  const float d1 = glm::distance(waypoint, player.GetPosition());
  if (d1 > kWaypointReach) tween_.Append(engine::tween::Move(player, waypoint, d1 / moveSpeed));
  // Measured from the waypoint even when the first leg is skipped: 6 units at speed 2 take 3
  // seconds, wherever within reach the player starts.
  const float d2 = glm::distance(waypoint, target);
  tween_.Append(engine::tween::Move(player, target, d2 > 0.0f ? d2 / moveSpeed : 0.0f)
                    .SetEase(engine::tween::Ease::Linear));
  // Ties the walk to the step's life, since the completion below captures a raw this.
  tween_.SetLink(*this);
  tween_.OnComplete([this] { Done(); });
}

void PlayerMoveStep::StopImmediatelyInternal() {
  tween_.Kill();
}

void PlayerMoveStep::OnPlayerHit() {
  hit_.StopListening();
  onCompleted = nullptr;
}

}  // namespace CustomScenarioSteps
