/*
 * Drops dead enemies from the camera's members: Start() subscribes, and the two typed handlers
 * unsubscribe and pass the sender's transform to OnEntityDead().
 */
#include "game/enemies/camera_aim_group.h"

#include "engine/core/scene_object.h"

namespace Enemy {

void CameraAimGroup::Start() {
  CameraTargetGroup::Start();
  // Covers the members present at this moment; empty targets and objects without the component are
  // passed over.
  for (const engine::CameraTarget& member : targets)
    if (engine::Transform* tr = member.target.Get())
      if (auto* enemy = tr->GetSceneObject().GetComponent<SplineEnemy>())
        enemy->Dead.Subscribe(this, &CameraAimGroup::OnEnemyDead);
  for (const engine::CameraTarget& member : targets)
    if (engine::Transform* tr = member.target.Get())
      if (auto* boss = tr->GetSceneObject().GetComponent<BossEnemy>())
        boss->Dead.Subscribe(this, &CameraAimGroup::OnBossDead);
}

void CameraAimGroup::OnEnemyDead(SplineEnemy& sender) {
  // Unsubscribed first, so one enemy raises TargetsChanged through here once at most.
  sender.Dead.Unsubscribe(this, &CameraAimGroup::OnEnemyDead);
  OnEntityDead(sender.GetTransform());
}

void CameraAimGroup::OnBossDead(BossEnemy& sender) {
  sender.Dead.Unsubscribe(this, &CameraAimGroup::OnBossDead);
  OnEntityDead(sender.GetTransform());
}

void CameraAimGroup::OnEntityDead(engine::Transform& tr) {
  RemoveMember(&tr);
  TargetsChanged.Raise();
}

}  // namespace Enemy
