#pragma once
// EnemyGroupInternal: a group of standard enemies that reports when its last member is out of
// play. It listens to every member's Dead once: a death discards the member, and when Count is
// then 0 the group calls `groupDead` and raises GroupDead. Members discarded by other means
// count as gone, so a group whose Count is already 0 reports again at the death of any member
// it still listens to.
//
// It also holds the group's one shooting chain, `actionGroup`: a single walk over the members
// for the group's whole life, sharing the discard set, so each member gets at most one turn.

#include <memory>

#include "engine/core/callback_list.h"
#include "engine/core/event.h"
#include "game/enemies/component_group.h"
#include "game/enemies/generic_enemy.h"

namespace Enemy {

class EnemyGroupInternal : public Misc::ComponentGroup<GenericEnemy> {
 public:
  /// Raised when the last member is out of play, after `groupDead`.
  engine::Event<> GroupDead;
  /// Authored: called just before GroupDead.
  engine::CallbackList groupDead;

  /// The shooting chain (null before wake-up).
  const std::shared_ptr<SteppedAction>& ActionGroup() const { return actionGroup_; }

 protected:
  /// The member set, the shooting chain and the death listeners on every member.
  void Awake() override;
  /// Called each time a step of the shooting chain finds no member left. Nothing here.
  virtual void OnActionGroupEnd(SteppedAction& action);

 private:
  void OnEnemyDead(GenericEnemy& sender);

  std::shared_ptr<SteppedAction> actionGroup_;
};

}  // namespace Enemy
