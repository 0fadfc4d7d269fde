#pragma once
// GroupDeathTracker: tells level data when every spline enemy of a list is out of play. It counts
// the enemies down as they die (Dead) or are destroyed during play before dying (Removed); each
// enemy is heard once, and onGroupDead is called when the count reaches zero. An empty list
// never reports.
//
// An entry that names no enemy (unset, or gone before wake-up) could never report its death, so
// it is logged at wake-up with the tracker's path and not counted; the others still end the
// count.

#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/enemies/spline_enemy.h"

namespace Enemy {

class GroupDeathTracker : public engine::Behaviour {
 public:
  /// Authored: the enemies to count.
  std::vector<engine::Ref<SplineEnemy>> enemies;
  /// Authored: called when the last of them has died.
  engine::CallbackList onGroupDead;

  /// Members not yet dead.
  int Alive() const { return alive_; }

 protected:
  /// Listens to every enemy's Dead and sets the count.
  void Awake() override;

 private:
  void OnEnemyDead(SplineEnemy& who);
  void OnEnemyRemoved(BaseEnemy& who);
  void CountOut(BaseEnemy& who);

  int alive_ = 0;
};

}  // namespace Enemy
