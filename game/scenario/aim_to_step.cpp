#include "game/scenario/aim_to_step.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"

namespace CustomScenarioSteps {

void AimToStep::Inject(PlayerCharacter* actor) {
  actor_ = actor;
}

void AimToStep::PlayInternal() {
  Aim();
  Done();
}

void AimToStep::Aim() {
  // An unbound character has been logged by the container.
  PlayerCharacter* player = actor_.Get();
  if (player == nullptr) return;
  player->SetGunIK(true);
  if (Enemy::BaseEnemy* target = enemy.Get()) {
    player->SetGunIKTarget(target->ShootingTarget());
  } else if (Enemy::EnemyGroup* group = enemies.Get()) {
    player->SetGunIKTarget(&group->GetTransform());
  } else {
    player->SetGunIKTarget(nullptr);
    player->SetGunIK(false);
  }
}

void AimToStep::AimToEnemy(engine::Transform* t) {
  PlayerCharacter* player = actor_.Get();
  if (player == nullptr) return;
  player->SetGunIK(true);
  Enemy::BaseEnemy* carried =
      t != nullptr ? t->GetSceneObject().GetComponent<Enemy::BaseEnemy>() : nullptr;
  player->SetGunIKTarget(carried != nullptr ? carried->ShootingTarget() : t);
}

void AimToStep::StopImmediatelyInternal() {
  if (PlayerCharacter* player = actor_.Get()) player->SetGunIK(false);
}

void AimToStep::OnAbortRequest(bool) {
  PlayerCharacter* player = actor_.Get();
  if (player == nullptr) return;
  // Real time: the arm must come down on time even when something has slowed the game down.
  // Linked to the character, not to the step: the step's level copy may go first.
  const engine::Ref<PlayerCharacter> actor = actor_;
  abortTween_ = engine::tween::DelayedCall(
                    kAbortDelay,
                    [actor] {
                      if (PlayerCharacter* p = actor.Get()) p->SetGunIK(false);
                    },
                    engine::tween::TimeMode::Real)
                    .SetLink(*player);
}

}  // namespace CustomScenarioSteps
