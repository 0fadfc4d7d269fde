/*
 * Counts down subscribed deaths: Awake sets the count, and OnEnemyDead lowers it until zero
 * invokes the authored callbacks.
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
    ++alive_;
  }
}

void GroupDeathTracker::OnEnemyDead(SplineEnemy& who) {
  who.Dead.Unsubscribe(this, &GroupDeathTracker::OnEnemyDead);
  --alive_;
  // Three entries with one unset start the count at 2, so the second death brings it to 0 and
  // reports.
  if (alive_ == 0) onGroupDead.Invoke();
}

}  // namespace Enemy
