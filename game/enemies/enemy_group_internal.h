#pragma once
// EnemyGroupInternal: a group of standard enemies that reports, once, when every member is out of
// play: dead, or destroyed during play before it died. It listens to every member's Dead and
// Removed once; each discards the member (so the shooting chain skips it), and when no member is
// left in play the group calls `groupDead` and raises GroupDead. A member discarded by other
// means (the first shooter leaves the chain) is still in play until it dies.
//
// It also holds the group's one shooting chain, `actionGroup`: a single walk over the members
// for the group's whole life, sharing the discard set, so each member gets at most one turn.

#include <memory>
#include <unordered_set>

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

  /// Whether `member` (a member, or null for one destroyed) is out of play.
  bool IsOutOfPlay(const GenericEnemy* member) const;
  /// Whether GroupDead has been raised.
  bool Reported() const { return reported_; }

  /// The shooting chain (null before wake-up).
  const std::shared_ptr<SteppedAction>& ActionGroup() const { return actionGroup_; }

 protected:
  /// The member set, the shooting chain and the death listeners on every member.
  void Awake() override;
  /// Called each time a step of the shooting chain finds no member left. Nothing here.
  virtual void OnActionGroupEnd(SteppedAction& action);

 private:
  void OnEnemyDead(GenericEnemy& sender);
  void OnEnemyRemoved(BaseEnemy& sender);
  void CountOut(GenericEnemy& member);

  std::shared_ptr<SteppedAction> actionGroup_;
  /// Instance ids of the members that died or were destroyed.
  std::unordered_set<int> out_;
  bool reported_ = false;
};

}  // namespace Enemy
