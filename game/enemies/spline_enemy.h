#pragma once
// SplineEnemy: an enemy that does not look for the player itself. Where it moves, other
// components move it (a spline follower, a tween); when it aims and shoots is level data:
// authored events and animation events call Aim, Shoot and their delayed forms. Like a standard
// enemy it dies on the first hit that lands on one of its zones, and it tells the trackers that
// count it (GroupDeathTracker, CameraAimGroup) through Dead.
//
// The first hit makes it dying: the arm solver goes off, the sight indicator hides, pending
// delayed aims and shots are killed, and nothing aims or shoots any more. The death routine
// (either completion) runs once: Died, Dead, OnDead, the default damage effect once more, and
// the component disabled. Die() runs that routine and ragdolls the enemy without a hit; a dead
// enemy aims and shoots no more either. Once the level's result is decided it shoots no more.
//
// Delayed aims and shots run in real time and die with the enemy.
//
// Authoring error: no weapon (Shoot needs one) is logged at wake-up with the enemy's path;
// Shoot then does nothing.

#include "engine/core/callback_list.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "game/enemies/base_enemy.h"
#include "game/player/fast_ik_fabric.h"
#include "game/player/player_character.h"
#include "game/weapons/generic_weapon.h"

namespace Enemy {

class SplineEnemy : public BaseEnemy {
 public:
  /// Raised by the death routine, before OnDead.
  engine::Event<SplineEnemy&> Dead;

  // ---- authored -----------------------------------------------------------------------------
  /// Called by the death routine after Dead.
  engine::CallbackList OnDead;
  /// Optional: shown while the enemy aims.
  engine::Ref<engine::SceneObject> sightIndicator;
  /// Required for Shoot: fires at the player.
  engine::Ref<Weapon::GenericWeapon> weapon;
  /// Optional: the gun arm's solver.
  engine::Ref<FastIKFabric> ikSolver;

  /// Keeps the player's character, the target of every aim and shot.
  void Inject(PlayerCharacter* player);

  /// Unless dying: shows the sight indicator, sets the trigger "SeePlayer", points the arm
  /// solver (target and pole) at the player's Target and enables it, and kills a pending delayed
  /// aim. The component's enabled flag is not tested.
  void Aim();
  /// Unless disabled or dying: Aim() after `td` real seconds. Ignored while one is pending.
  void AimAfterSeconds(float td);
  /// Enables the arm solver exactly when `aiming` is true.
  void Aiming(bool aiming);
  /// Unless disabled or dying: fires the weapon at the player (the weapon's own rules apply),
  /// switches the arm solver off and kills a pending delayed shot.
  void Shoot();
  /// Unless disabled or dying: Shoot() after `td` real seconds. Ignored while one is pending.
  void ShootAfterSeconds(float td);
  /// The death routine, then Ragdoll(true); no push, and the enemy is not marked dying.
  void Die();

  PlayerCharacter* Player() const { return player_.Get(); }
  /// The pending delayed shot and aim (default handles when none was started).
  const engine::tween::Tween& ShootAfterSecondsTween() const { return shootAfterSecondsTween_; }
  const engine::tween::Tween& AimAfterSecondsTween() const { return aimAfterSecondsTween_; }

 protected:
  /// The base wake-up, then the authoring check.
  void Awake() override;
  /// The base first frame; the arm solver aimed at the enemy itself, built and switched off;
  /// the sight indicator hidden.
  void Start() override;
  /// Arm solver off, indicator hidden, pending delayed aim and shot killed.
  void StopShooting() override;
  void HeadshotComplete() override { DeathRoutine(); }
  void BodyComplete() override { DeathRoutine(); }

 private:
  void DeathRoutine();
  /// The level's result is decided: nobody shoots any more.
  bool LevelOver() const;

  engine::Ref<PlayerCharacter> player_;
  engine::tween::Tween shootAfterSecondsTween_;
  engine::tween::Tween aimAfterSecondsTween_;
  /// The arm solver once it has been set up at the first frame (empty when it could not be).
  engine::Ref<FastIKFabric> ik_;
};

}  // namespace Enemy
