/*
 * Runs the shots from a coroutine that each play starts; Awake must have stored the group before,
 * or the play completes without a shot.
 */
#include "game/scenario/enemy_group_shooting_step.h"

#include "engine/core/scene_object.h"

namespace CustomScenarioSteps {

void EnemyGroupShootingStep::Awake() {
  AbortableScenarioStep::Awake();
  enemies_ = GetComponent<Enemy::EnemyGroup>();
  if (!enemies_)
    report_.Once(*this, "has no EnemyGroup on its object: it completes without shooting");
}

void EnemyGroupShootingStep::PlayInternal() {
  engine::StartRoutine(*this, ShootingRoutine());
}

void EnemyGroupShootingStep::OnAbortRequest(bool) {
  Done();
}

engine::Routine EnemyGroupShootingStep::ShootingRoutine() {
  for (;;) {
    // Looked up again after each wait, because the group may be destroyed meanwhile; null then
    // ends the loop.
    Enemy::EnemyGroup* group = enemies_.Get();
    if (group == nullptr || !group->NextShot()) break;
    co_await engine::Seconds(shootDelay);
  }
  Done();
}

}  // namespace CustomScenarioSteps
