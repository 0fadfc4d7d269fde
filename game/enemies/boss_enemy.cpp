#include "game/enemies/boss_enemy.h"

#include <algorithm>
#include <string>

#include "engine/core/hierarchy_path.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"

namespace Enemy {

void BossEnemy::Inject(PlayerCharacter* player) {
  player_ = player;
}

void BossEnemy::Awake() {
  BaseEnemy::Awake();
  CheckAuthoring();
}

void BossEnemy::CheckAuthoring() const {
  const std::string self = "Enemy '" + engine::HierarchyPath(GetSceneObject()) + "'";
  if (healthPoints.empty())
    engine::Log::Error(self + " has no phases in its healthPoints: it cannot be hurt", this);
  for (size_t i = 0; i < healthPoints.size(); ++i)
    if (healthPoints[i].Value < 1)
      engine::Log::Error(self + ": healthPoints entry " + std::to_string(i) + " has no points (" +
                             std::to_string(healthPoints[i].Value) + "); that phase is skipped",
                         this);
  if (!hpBarRoot)
    engine::Log::Error(self + " has no hpBarRoot: no health bar is hidden at its death", this);
  if (!hpBarValue)
    engine::Log::Error(self + " has no hpBarValue: no health bar shows its hits", this);
  if (!weapon) engine::Log::Error(self + " has no weapon: it cannot shoot", this);
}

// With point values 3, 0, 2, NextStage(1) steps over index 1 and returns 2, while NextStage(3)
// returns 3, the size, which Hit() reads as no phase left.
size_t BossEnemy::NextStage(size_t from) const {
  while (from < healthPoints.size() && healthPoints[from].Value < 1) ++from;
  return from;
}

void BossEnemy::Start() {
  BaseEnemy::Start();
  stage_ = NextStage(0);
  // Phases without points are skipped (reported at wake-up), so the total is what the current
  // and later phases hold and the boss dies exactly when it reaches 0.
  hpValue_ = 0;
  for (const HealthPack& pack : healthPoints)
    if (pack.Value >= 1) hpValue_ += pack.Value;
  totalHpValue_ = hpValue_;
  if (engine::Image* bar = hpBarValue.Get()) bar->SetFillAmount(1.0f);
  // Last: a solver that cannot be used is reported and leaves the boss's health in place.
  ik_ = SetUpArmSolver(ikSolver.Get());
}

bool BossEnemy::Headshot(Weapon::WeaponHit /*hit*/) {
  Hit();
  // Read after Hit(), so the hit that takes the last point already returns false. A hit ignored in
  // godmode still returns true while later phases hold points.
  return hpValue_ > 0;
}

bool BossEnemy::Body(Weapon::WeaponHit /*hit*/) {
  Hit();
  return hpValue_ > 0;
}

void BossEnemy::Hit() {
  if (!IsEnabled() || godmode_ || !IsAlive()) return;
  // A boss without a phase that has points cannot be hurt (reported at wake-up).
  if (stage_ >= healthPoints.size()) return;
  --hpValue_;
  if (engine::Image* bar = hpBarValue.Get())
    bar->SetFillAmount(
        std::clamp(static_cast<float>(hpValue_) / static_cast<float>(totalHpValue_), 0.0f, 1.0f));
  // A hit cancels the pending shot; a pending aim goes on.
  if (shootAfterSecondsTween_.IsPlaying()) {
    shootAfterSecondsTween_.Kill();
    shootAfterSecondsTween_.Reset();
  }

  HealthPack& pack = healthPoints[stage_];
  if (--pack.Value != 0) return;
  pack.Done.Invoke();
  HitPackEnd.Raise(*this);
  godmode_ = true;

  stage_ = NextStage(stage_ + 1);
  if (stage_ < healthPoints.size()) return;  // invulnerable until ReceiveHits(true)

  if (engine::SceneObject* root = hpBarRoot.Get()) root->SetActive(false);
  MarkDead();
  Dead.Raise(*this);
  diedAction.Invoke();
  Ragdoll(true);
  SetEnabled(false);
}

void BossEnemy::AimToPlayer() {
  if (!IsAlive()) return;
  FastIKFabric* solver = ik_.Get();
  if (solver == nullptr) return;
  if (PlayerCharacter* player = player_.Get()) solver->SetTarget(player->Target());
  solver->SetEnabled(true);
}

void BossEnemy::NoAim() {
  if (FastIKFabric* solver = ik_.Get()) solver->SetEnabled(false);
}

void BossEnemy::StopShooting() {
  NoAim();
  for (engine::tween::Tween* tween : {&shootAfterSecondsTween_, &aimAfterSecondsTween_}) {
    if (!tween->IsPlaying()) continue;
    tween->Kill();
    tween->Reset();
  }
}

void BossEnemy::FireAtPlayer() {
  if (!IsAlive()) return;
  PlayerCharacter* player = player_.Get();
  // Once the level is won or lost nobody shoots; a shot already pending is dropped.
  const LevelCompletionHandler* level =
      player != nullptr ? player->LevelFailSignal().get() : nullptr;
  if (level != nullptr && level->IsFinished()) {
    StopShooting();
    return;
  }
  Weapon::GenericWeapon* gun = weapon.Get();
  // Without a weapon (reported at wake-up) or a player there is nothing to fire at.
  if (gun != nullptr && player != nullptr) gun->Fire(*player);
}

void BossEnemy::Shoot() {
  FireAtPlayer();
}

void BossEnemy::ShootAfterSeconds(float td) {
  if (!IsEnabled() || shootAfterSecondsTween_.IsPlaying()) return;
  // The callback checks a Ref instead of using a raw this, so a boss destroyed during the delay is
  // not touched.
  const engine::Ref<BossEnemy> self(this);
  shootAfterSecondsTween_ = engine::tween::DelayedCall(
      td,
      [self] {
        if (BossEnemy* boss = self.Get()) boss->FireAtPlayer();
      },
      engine::tween::TimeMode::Real);
  shootAfterSecondsTween_.SetLink(*this);
}

void BossEnemy::AimAfterSeconds(float td) {
  if (!IsEnabled() || aimAfterSecondsTween_.IsPlaying()) return;
  const engine::Ref<BossEnemy> self(this);
  aimAfterSecondsTween_ = engine::tween::DelayedCall(
      td,
      [self] {
        if (BossEnemy* boss = self.Get()) boss->AimToPlayer();
      },
      engine::tween::TimeMode::Real);
  aimAfterSecondsTween_.SetLink(*this);
}

}  // namespace Enemy
