#include "game/enemies/enemy_group.h"

#include "engine/tween/tweens.h"
#include "game/player/player_character.h"

namespace Enemy {

void EnemyGroup::Awake() {
  // Must come first: it fills the member set, and before it GetEnumerator() is empty, so the loop
  // would subscribe to nobody.
  EnemyGroupInternal::Awake();
  for (const engine::Ref<GenericEnemy>& member : GetEnumerator()) {
    GenericEnemy* enemy = member.Get();
    if (enemy == nullptr) continue;
    enemy->Dead.Subscribe(this, &EnemyGroup::OnEnemyDead);
    enemy->SeeVictim.Subscribe(this, &EnemyGroup::OnEnemySeeVictim);
    enemy->AutoShot.Subscribe(this, &EnemyGroup::OnEnemyAutoshot);
    idle_.push_back(member);
  }
  for (const engine::Ref<BaseProp>& prop : killswitches)
    if (BaseProp* p = prop.Get())
      p->OnTriggered().Subscribe(this, &EnemyGroup::OnKillswitchTrigger);
}

// ---- hive sight -------------------------------------------------------------------------------

void EnemyGroup::OnEnemySeeVictim(GenericEnemy& sender, PlayerCharacter* victim) {
  sender.SeeVictim.Unsubscribe(this, &EnemyGroup::OnEnemySeeVictim);
  // A playing alert absorbs further sightings: with a delay of 1.5, sightings at 0 s and 1 s give
  // one alert at 1.5 s, aimed at the first victim.
  if (hiveSightTween_.IsSet()) {
    if (hiveSightTween_.IsPlaying()) return;
    hiveSightTween_.Kill(false);
  }
  // Real time, like the members' own first shots: the alert must not lag behind them.
  const engine::Ref<EnemyGroup> self(this);
  const engine::Ref<PlayerCharacter> target(victim);
  hiveSightTween_ = engine::tween::DelayedCall(
                        hiveSightDelay,
                        [self, target] {
                          if (EnemyGroup* alive = self.Get())
                            alive->SetTargetPlayer(target.Get(), false);
                        },
                        engine::tween::TimeMode::Real)
                        .SetLink(*this);
}

void EnemyGroup::SetTargetPlayer(PlayerCharacter* target, bool forceAll) {
  // The members refuse it once they are dying or dead: the living alone are alerted.
  // Copied: an alerted member's listeners may reach the group again.
  const std::vector<engine::Ref<GenericEnemy>> alerted = forceAll ? GetEnumerator() : idle_;
  for (const engine::Ref<GenericEnemy>& member : alerted)
    if (GenericEnemy* enemy = member.Get()) enemy->SetTargetPlayer(target);
  // Emptied on both paths, so a later call without forceAll alerts nobody.
  idle_.clear();
}

// ---- shooting chain ---------------------------------------------------------------------------

void EnemyGroup::OnEnemyAutoshot(GenericEnemy& enemy) {
  // Unsubscribing from all members lets a single first shot start the chain; a second routine
  // would draw from the same walk and double the pace.
  for (const engine::Ref<GenericEnemy>& member : GetEnumerator()) {
    if (GenericEnemy* e = member.Get()) {
      e->SeeVictim.Unsubscribe(this, &EnemyGroup::OnEnemySeeVictim);
      e->AutoShot.Unsubscribe(this, &EnemyGroup::OnEnemyAutoshot);
    }
  }
  // The sender has its own shot, so it is discarded before the chain can ask it for another.
  Remove(&enemy);
  chainStarted_ = true;
  engine::StartRoutine(*this, ShootingChainAutostart());
}

engine::Routine EnemyGroup::ShootingChainAutostart() {
  // Waiting first leaves a gap after the sender's shot: with a delay of 1.5 the chain shoots at
  // 1.5 s, 3 s, 4.5 s and so on.
  co_await engine::Seconds(hiveSightDelay);
  while (NextShot()) co_await engine::Seconds(hiveSightDelay);
}

bool EnemyGroup::NextShot() {
  const std::shared_ptr<SteppedAction>& chain = ActionGroup();
  if (chain == nullptr) return false;
  // A member hit fatally is dying: its turn is gone, and the next living member shoots now.
  for (;;) {
    bool shot = false;
    const bool stepped = chain->NextAction([&shot](GenericEnemy& member) {
      if (!member.IsAlive()) return;
      member.ShootToTarget();
      shot = true;
    });
    if (!stepped) return false;
    if (shot) return true;
  }
}

// ---- deaths and kill switches -----------------------------------------------------------------

void EnemyGroup::OnEnemyDead(GenericEnemy& enemy) {
  enemy.Dead.Unsubscribe(this, &EnemyGroup::OnEnemyDead);
  enemy.SeeVictim.Unsubscribe(this, &EnemyGroup::OnEnemySeeVictim);
  enemy.AutoShot.Unsubscribe(this, &EnemyGroup::OnEnemyAutoshot);
}

void EnemyGroup::OnKillswitchTrigger(Weapon::WeaponHit hit) {
  // All props are released before the killing starts, so a second prop hit, even one set off by
  // these deaths, does not run it again.
  for (const engine::Ref<BaseProp>& prop : killswitches)
    if (BaseProp* p = prop.Get())
      p->OnTriggered().Unsubscribe(this, &EnemyGroup::OnKillswitchTrigger);
  // Copied: a death may end in authored callbacks that reach the group.
  const std::vector<engine::Ref<GenericEnemy>> members = GetEnumerator();
  for (const engine::Ref<GenericEnemy>& member : members)
    if (GenericEnemy* enemy = member.Get()) enemy->Kill(hit);
}

}  // namespace Enemy
