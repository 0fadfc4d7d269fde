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
  for (const engine::Ref<GenericEnemy>& member : GetEnumerator())
    if (GenericEnemy* enemy = member.Get())
      enemy->Dead.Subscribe(this, &EnemyGroupInternal::OnEnemyDead);
}

void EnemyGroupInternal::OnActionGroupEnd(SteppedAction& /*action*/) {}

void EnemyGroupInternal::OnEnemyDead(GenericEnemy& sender) {
  sender.Dead.Unsubscribe(this, &EnemyGroupInternal::OnEnemyDead);
  Remove(&sender);
  if (Count() != 0) return;
  groupDead.Invoke();
  GroupDead.Raise();
}

}  // namespace Enemy
