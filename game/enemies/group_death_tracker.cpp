/*
 * Counts listed spline enemies down to zero, then invokes the group's callbacks. Awake subscribes
 * to both ways an enemy can leave play, and both handlers end in one step that drops both
 * subscriptions before lowering the count, so a death followed by a removal counts once.
 */
#include "game/enemies/group_death_tracker.h"

#include <string>

#include "engine/core/hierarchy_path.h"
#include "engine/core/log.h"

namespace Enemy {

void GroupDeathTracker::Awake() {
  alive_ = 0;
  for (size_t i = 0; i < enemies.size(); ++i) {
    SplineEnemy* enemy = enemies[i].Get();
    if (enemy == nullptr) {
      engine::Log::Error("Group death tracker '" + engine::HierarchyPath(GetSceneObject()) +
                             "': enemies entry " + std::to_string(i) +
                             " names no spline enemy; it is not counted",
                         this);
      continue;
    }
    enemy->Dead.Subscribe(this, &GroupDeathTracker::OnEnemyDead);
    enemy->Removed.Subscribe(this, &GroupDeathTracker::OnEnemyRemoved);
    ++alive_;
  }
}

void GroupDeathTracker::OnEnemyDead(SplineEnemy& who) {
  CountOut(who);
}

void GroupDeathTracker::OnEnemyRemoved(BaseEnemy& who) {
  CountOut(who);
}

void GroupDeathTracker::CountOut(BaseEnemy& who) {
  // Each enemy is counted out once, however it left play.
  if (auto* enemy = dynamic_cast<SplineEnemy*>(&who))
    enemy->Dead.Unsubscribe(this, &GroupDeathTracker::OnEnemyDead);
  who.Removed.Unsubscribe(this, &GroupDeathTracker::OnEnemyRemoved);
  --alive_;
  // With three entries, one of them unset, the count starts at 2 and the second exit invokes the
  // callbacks.
  if (alive_ == 0) onGroupDead.Invoke();
}

}  // namespace Enemy
