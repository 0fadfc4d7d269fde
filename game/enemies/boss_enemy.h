#pragma once
// BossEnemy: an enemy with health in phases. Every hit on any of its zones, whatever the shot's
// ability, takes one point from the current phase (HealthPack) and from the total, and the
// health bar shows the share left; there is no elemental effect, ragdoll or push per hit, and
// the zones stay open while points are left. A hit also cancels a pending delayed shot. When a
// phase's points are gone its Done is called, HitPackEnd is raised and the boss turns
// invulnerable until it is told to accept hits again (ReceiveHits(true)); the end of the last
// phase is its death: the bar hides, Died and Dead are raised, diedAction is called, the boss
// falls as a ragdoll and its component is disabled; a dead boss aims and shoots no more, nor
// does any boss once the level's result is decided. It is invulnerable from construction until the
// first ReceiveHits(true).
//
// Like a spline enemy it aims and shoots only when authored events tell it to; delayed aims and
// shots run in real time and die with the boss.
//
// Authoring errors, logged once at wake-up with the boss's path, none of them fatal: no phases
// (the boss cannot be hurt), a phase of no points (skipped: it is never the current phase and
// adds nothing to the total, so the boss still dies when its last point is gone), no health bar
// root or fill (the bar is left alone), no weapon (shots do nothing).

#include <cstddef>
#include <vector>

#include "engine/core/callback_list.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/enemies/base_enemy.h"
#include "game/player/fast_ik_fabric.h"
#include "game/player/player_character.h"
#include "game/weapons/generic_weapon.h"

namespace Enemy {

class BossEnemy : public BaseEnemy {
 public:
  /// One phase of the boss's health.
  struct HealthPack {
    /// Authored: the points of this phase (at least 1); hits decrease it in place.
    int Value = 0;
    /// Authored: called when the phase ends.
    engine::CallbackList Done;
  };

  /// Raised when a phase's points are gone (after the phase's Done).
  engine::Event<BossEnemy&> HitPackEnd;
  /// Raised when the last phase ends, before diedAction.
  engine::Event<BossEnemy&> Dead;

  // ---- authored -----------------------------------------------------------------------------
  /// Called on death after Dead.
  engine::CallbackList diedAction;
  /// Required: the health bar, hidden on death.
  engine::Ref<engine::SceneObject> hpBarRoot;
  /// Required: the bar's fill, the share of points left (0..1).
  engine::Ref<engine::Image> hpBarValue;
  /// Required for shooting: fires at the player.
  engine::Ref<Weapon::GenericWeapon> weapon;
  /// The phases in order; at least one.
  std::vector<HealthPack> healthPoints;
  /// Optional: the gun arm's solver.
  engine::Ref<FastIKFabric> ikSolver;

  /// Keeps the player's character, the target of every aim and shot.
  void Inject(PlayerCharacter* player);

  /// Points the arm solver at the player's Target (the pole is left as it is) and enables it.
  void AimToPlayer();
  /// Switches the arm solver off.
  void NoAim();
  /// Fires the weapon at the player at once, unless the boss is dead or the level is over.
  void Shoot();
  /// Unless disabled: fires the weapon at the player after `td` real seconds. Ignored while one
  /// is pending; a hit cancels it.
  void ShootAfterSeconds(float td);
  /// Unless disabled: AimToPlayer() after `td` real seconds. Ignored while one is pending.
  void AimAfterSeconds(float td);
  /// Hits count exactly while `v` is true.
  void ReceiveHits(bool v) { godmode_ = !v; }

  /// While true, hits are ignored.
  bool Godmode() const { return godmode_; }
  /// Points left in all phases.
  int HpValue() const { return hpValue_; }
  /// Points at the first frame.
  int TotalHpValue() const { return totalHpValue_; }
  /// Index of the current phase in healthPoints; healthPoints.size() once none is left.
  size_t Stage() const { return stage_; }
  PlayerCharacter* Player() const { return player_.Get(); }
  const engine::tween::Tween& ShootAfterSecondsTween() const { return shootAfterSecondsTween_; }
  const engine::tween::Tween& AimAfterSecondsTween() const { return aimAfterSecondsTween_; }

 protected:
  /// The base wake-up, then the authoring check.
  void Awake() override;
  /// The base first frame; the arm solver aimed at the boss itself, built and switched off; the
  /// first phase, the totals and a full bar.
  void Start() override;
  /// One point off (see Hit); true while points are left, which keeps the zone open.
  bool Headshot(Weapon::WeaponHit hit) override;
  bool Body(Weapon::WeaponHit hit) override;
  /// Arm solver off, pending delayed shot and aim killed.
  void StopShooting() override;

 private:
  /// One hit: ignored while disabled or invulnerable; otherwise a point off the total, the bar
  /// and the current phase, the pending shot cancelled, and the phase's end or the death.
  void Hit();
  /// The first phase from `from` on that has points (healthPoints.size() when there is none).
  size_t NextStage(size_t from) const;
  void FireAtPlayer();
  void CheckAuthoring() const;

  engine::Ref<PlayerCharacter> player_;
  engine::tween::Tween shootAfterSecondsTween_;
  engine::tween::Tween aimAfterSecondsTween_;
  /// The arm solver once it has been set up at the first frame (empty when it could not be).
  engine::Ref<FastIKFabric> ik_;
  size_t stage_ = 0;
  int hpValue_ = 0;
  int totalHpValue_ = 0;
  bool godmode_ = true;
};

}  // namespace Enemy
