#pragma once
// GenericEnemy: the standard enemy. From its first frame it looks for the player's character
// every 0.075 s of scaled time: the character must stand inside a horizontal sight cone around
// the enemy's forward direction, and a ray from the enemy to the character's sight point must
// reach the character with nothing in between. Once it sees the character it enters the seeing
// state for good: its indicator shows, the animation trigger "SeePlayer" is set, the arm solver
// aims at the character, SeeVictim is raised, and `sightDelay` seconds of real time later its
// own first shot comes due (AutoShot, then the weapon fires). While seeing, it turns toward the
// character after every frame update. Its group (EnemyGroup) can alert it without a shot of its
// own (SetTargetPlayer) and ask it to shoot (ShootToTarget).
//
// The first fatal hit (of any ability) or kill makes the enemy dying: its pending first shot is
// cancelled, the sight polling and the turning end, and it neither shoots nor can be alerted
// again. Its death completion (a default fall, each elemental run, Kill) comes once: Died, Dead,
// `diedAction`, the enemy ragdolled and the component disabled. Once the level's result is
// decided the enemy shoots no more either.
//
// A missing weapon is reported once at wake-up with the enemy's path; at every shot that finds
// the weapon missing, disabled or empty the enemy logs a warning and does not fire.

#include <string>

#include "engine/core/callback_list.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/routine.h"
#include "engine/tween/tween.h"
#include "game/enemies/base_enemy.h"
#include "game/player/fast_ik_fabric.h"
#include "game/player/player_character.h"
#include "game/weapons/generic_weapon.h"

namespace Enemy {

class GenericEnemy : public BaseEnemy {
 public:
  /// Seconds of scaled time between two sight tests of a searching enemy.
  static constexpr float kSightInterval = 0.075f;
  /// The turn toward the character covers this fraction of the remaining angle per second.
  static constexpr float kTurnRate = 0.5f;
  /// Appended to the enemy's name when a shot finds no usable weapon.
  static constexpr const char* kNoWeaponWarning =
      " 've got no weapon / disabled weapon or no ammo in it!";
  /// The animation trigger set on entering the seeing state.
  static constexpr const char* kSeePlayerTrigger = "SeePlayer";

  /// Raised when the enemy's own delayed first shot comes due, before the weapon fires.
  engine::Event<GenericEnemy&> AutoShot;
  /// Raised each time the enemy enters the seeing state, with the character it sees (null when
  /// it was made steady without one).
  engine::Event<GenericEnemy&, PlayerCharacter*> SeeVictim;
  /// Raised once per death completion.
  engine::Event<GenericEnemy&> Dead;

  // ---- authored -----------------------------------------------------------------------------
  /// Optional: a marker shown while the enemy sees the character.
  engine::Ref<engine::SceneObject> sightIndicator;
  /// Real seconds between the first sight and the enemy's own first shot.
  float sightDelay = 0.3f;
  /// Half-angle of the horizontal sight cone, in degrees.
  float sightAngle = 35.0f;
  /// Whether the enemy turns toward the character once it sees it.
  bool autoLookAt = true;
  /// The enemy's gun.
  engine::Ref<Weapon::GenericWeapon> weapon;
  /// Optional: aims the gun arm (target, pole and enabled switch are used).
  engine::Ref<FastIKFabric> ikSolver;
  /// Called on every death completion, after Dead.
  engine::CallbackList diedAction;

  /// Keeps the character the enemy looks for and shoots at.
  void Inject(PlayerCharacter* player);

  /// Makes a living enemy see `target` without a first shot of its own. Ignored while its own
  /// first shot is pending and once it is dying or dead; otherwise the enemy takes `target` as
  /// its character and enters the seeing state again (indicator, trigger, solver, SeeVictim).
  void SetTargetPlayer(PlayerCharacter* target);
  /// Fires once at the character now (the group's shooting chain), cancelling a pending first
  /// shot. Nothing while the component is disabled, the enemy is not alive or the level's
  /// result is decided; a warning without a usable weapon.
  void ShootToTarget();
  /// Enters the seeing state without a first shot (authored and animation events).
  void Steady();
  /// Switches the arm solver on or off (animation events).
  void Aiming(bool aiming);

  /// True while the sight polling looks for the character.
  bool Searching() const { return searching_; }
  PlayerCharacter* Player() const { return player_.Get(); }
  /// Whether the enemy's own first shot is pending.
  bool ShotPending() const { return shootTween_.IsPlaying(); }

  /// The cone test: the character's position, seen from the enemy's with both heights set to 0,
  /// lies strictly within `sightAngle` of the enemy's forward direction (which is not
  /// flattened). A character straight above or below gives a zero direction and fails.
  bool InSightCone(const PlayerCharacter& target) const;
  /// The ray test: a ray from the enemy's position toward the character's sight point, of any
  /// length, on the default ray-cast layers, first hits a collider on that character or one of
  /// its children.
  bool SightRayReaches(const PlayerCharacter& target) const;

  /// After every frame update: turns toward the character's aim point in the horizontal plane
  /// while seeing it (`autoLookAt`), by the fraction frame time x 0.5 of the remaining turn.
  void LateUpdate() override;

 protected:
  /// The base's wake-up, then the weapon check.
  void Awake() override;
  /// The hit handlers, the arm solver parked on the enemy and switched off, the indicator
  /// hidden, then the sight polling, whose first test runs at once.
  void Start() override;
  void HeadshotComplete() override { DeathComplete(); }
  void BodyComplete() override { DeathComplete(); }
  /// Cancels the pending first shot and ends the sight polling.
  void StopShooting() override;

 private:
  engine::Routine SightRoutine();
  /// Enters the seeing state; without `safety` the first shot is scheduled.
  void SeePlayer(bool safety);
  void FireOwnShot();
  void DeathComplete();
  /// The weapon is set, enabled and loaded; logs the warning otherwise.
  bool WeaponReady() const;
  /// The level's result is decided: nobody shoots any more.
  bool LevelOver() const;

  engine::Ref<PlayerCharacter> player_;
  /// The arm solver once it has been set up at the first frame (empty when it could not be).
  engine::Ref<FastIKFabric> ik_;
  engine::tween::Tween shootTween_;
  bool searching_ = false;
};

}  // namespace Enemy
