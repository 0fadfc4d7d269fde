/*
 * Moves the player onto a spline before a follower run. The projection supplies the goal position,
 * the rotation and the percent; the percent travels through the position tween to onArrived. The
 * caller receives both tweens and so can kill them.
 */
#include "game/scenario/player_spline_approach.h"

#include "engine/core/math.h"
#include "engine/spline/spline_sample.h"
#include "engine/tween/transform_tweens.h"

namespace CustomScenarioSteps {

engine::SplineFollower* PlayerFollower(const engine::Ref<PlayerCharacter>& actor) {
  PlayerCharacter* player = actor.Get();
  return player != nullptr ? player->splineFollower.Get() : nullptr;
}

SplineApproach ApproachSpline(PlayerCharacter& actor, engine::Spline* spline, float moveSpeed,
                              PlayerMovementState movement, const engine::Object& owner,
                              std::function<void(float percent)> onArrived) {
  // The actor must have both a projector and a follower, as neither is tested here.
  engine::SplineProjector& projector = *actor.splineProjector;
  projector.SetSpline(spline);
  const engine::SplineSample projected = projector.Project();

  // Released before the tweens start, so that the follower does not move the player against them.
  engine::SplineFollower& follower = *actor.splineFollower;
  follower.follow = false;
  follower.SetSpline(nullptr);

  engine::Transform& player = actor.GetTransform();
  // Both tweens share this length: 3 units at speed 2 give 1.5 seconds.
  const float distance = glm::distance(player.GetPosition(), projected.position);
  // Zero distance is zero time whatever the speed (0 / 0 would make the tweens' progress NaN).
  const float duration = distance > 0.0f ? distance / moveSpeed : 0.0f;
  actor.SetState(kMovementParameter, movement);

  SplineApproach approach;
  approach.rotation = engine::tween::Rotate(player, projected.rotation, duration).SetLink(owner);
  const float percent = projected.percent;
  approach.position =
      engine::tween::Move(player, projected.position, duration)
          .SetEase(engine::tween::Ease::Linear)
          .SetLink(owner)
          .OnComplete([onArrived = std::move(onArrived), percent] { onArrived(percent); });
  return approach;
}

}  // namespace CustomScenarioSteps
