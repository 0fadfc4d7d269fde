/*
 * Turns a member's death or its removal into one path: either handler drops both subscriptions, so
 * a member is counted out once, and calls CountOut. That discards the member from the walk shared
 * with the shooting chain, records its id, then scans the whole group for anyone still in play.
 */
#include "game/enemies/enemy_group_internal.h"

namespace Enemy {

void EnemyGroupInternal::Awake() {
  ComponentGroup::Awake();
  actionGroup_ = GetActionGroup();
  // The walk may outlive the group (a scenario step can hold it): the handler checks that the
  // group is still there.
  const engine::Ref<EnemyGroupInternal> self(this);
  actionGroup_->End.Subscribe([self](SteppedAction& action) {
    if (EnemyGroupInternal* alive = self.Get()) alive->OnActionGroupEnd(action);
  });
  for (const engine::Ref<GenericEnemy>& member : GetEnumerator()) {
    if (GenericEnemy* enemy = member.Get()) {
      enemy->Dead.Subscribe(this, &EnemyGroupInternal::OnEnemyDead);
      enemy->Removed.Subscribe(this, &EnemyGroupInternal::OnEnemyRemoved);
    }
  }
}

void EnemyGroupInternal::OnActionGroupEnd(SteppedAction& /*action*/) {}

void EnemyGroupInternal::OnEnemyDead(GenericEnemy& sender) {
  sender.Dead.Unsubscribe(this, &EnemyGroupInternal::OnEnemyDead);
  sender.Removed.Unsubscribe(this, &EnemyGroupInternal::OnEnemyRemoved);
  CountOut(sender);
}

void EnemyGroupInternal::OnEnemyRemoved(BaseEnemy& sender) {
  sender.Removed.Unsubscribe(this, &EnemyGroupInternal::OnEnemyRemoved);
  if (auto* member = dynamic_cast<GenericEnemy*>(&sender)) {
    member->Dead.Unsubscribe(this, &EnemyGroupInternal::OnEnemyDead);
    CountOut(*member);
  }
}

bool EnemyGroupInternal::IsOutOfPlay(const GenericEnemy* member) const {
  return member == nullptr || out_.contains(member->GetInstanceId());
}

void EnemyGroupInternal::CountOut(GenericEnemy& member) {
  Remove(&member);
  // Recorded before the scan, or the member leaving now would still count as in play. With three
  // members, the first two exits stop at the third; its own exit finds none and raises the events.
  out_.insert(member.GetInstanceId());
  if (reported_) return;
  for (const engine::Ref<GenericEnemy>& ref : GetEnumerator())
    if (!IsOutOfPlay(ref.Get())) return;
  reported_ = true;
  groupDead.Invoke();
  GroupDead.Raise();
}

}  // namespace Enemy
