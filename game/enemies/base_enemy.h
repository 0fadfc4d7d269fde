#pragma once
// BaseEnemy: the enemy base. It turns shots on the enemy's hit zones into a death: the hit's
// ability selects a damage effect from the enemy's own map, which ragdolls the enemy in its own
// time; without one the enemy falls at once as a ragdoll, the default effect plays, and one
// physics step later the main rigid body is pushed along the shot. There is no health: the
// first shot that lands on a zone kills. Head and body zones differ only in which completion
// runs.
//
// Derived enemies hook in through the protected operations: HitBegin runs at the start of every
// accepted hit, Headshot / Body decide what a hit does (returning true keeps the zone open for
// further hits), and HeadshotComplete / BodyComplete run when the hit has been dealt with.
//
// Every enemy kind has one life: alive, then dying from the first fatal hit (or kill) on, then
// dead. A dying or dead enemy takes no more hits and shoots no more (StopShooting); it dies
// once, raising Died (then the kind's own Dead event). An enemy destroyed during play while not
// dead raises Removed instead, so whoever counts it can count it out.
//
// Authoring errors (no hit zones, a zone that names nothing or carries no shoot target, an
// effect entry without an effect, no main rigid body) are logged at wake-up with the enemy's
// path; the enemy keeps working with what it has.

#include <map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/routine.h"
#include "game/enemies/animated_ragdoll_entity.h"
#include "game/enemies/skinned_mesh_dustifier.h"
#include "game/player/fast_ik_fabric.h"
#include "game/weapons/hit_effector_record.h"
#include "game/weapons/shoot_target.h"
#include "game/weapons/trigger_callback_pair.h"
#include "game/weapons/weapon_ability.h"
#include "game/weapons/weapon_hit.h"

namespace Enemy {

/// The life of an enemy.
enum class EnemyLife { Alive, Dying, Dead };

class BaseEnemy : public Misc::AnimatedRagdollEntity {
 public:
  // ---- authored -----------------------------------------------------------------------------
  /// The hit zones: each names a scene object carrying a shoot target as the head or the body.
  std::vector<Weapon::TriggerCallbackPair> hitMap;
  /// Which damage effect plays for which ability (a later entry for an ability wins).
  std::vector<Weapon::HitEffectorRecord> hitEffectMap;
  /// The body that takes the death push; the rigid body of the enemy's own object when unset.
  engine::Ref<engine::Rigidbody> rigidbody;
  /// Turns the body to dust (the stone effect); may be unset.
  engine::Ref<Misc::SkinnedMeshDustifier> dustifier;

  // ---- exposed ------------------------------------------------------------------------------
  /// Whether the main rigid body is kinematic. Writing switches it, with gravity on exactly when
  /// it is not kinematic.
  bool Kinematic() const { return kinematic_; }
  void SetKinematic(bool value);
  Misc::SkinnedMeshDustifier* Dustifier() const { return dustifier.Get(); }
  /// The point the player's weapon aims at for this enemy: the aim point of the first hit
  /// zone (the enemy's own transform when it has none).
  engine::Transform* ShootingTarget() const { return shootingTarget_.Get(); }
  /// The damage effects by ability, built at wake-up from hitEffectMap.
  const std::map<Weapon::Ammo::WeaponAbility,
                 engine::Ref<Weapon::AmmoEffects::ElementalDamageHandler>>&
  Effects() const {
    return effects_;
  }

  /// Kills a living enemy without a shot on a zone: dying, the default effect with no
  /// completion, then BodyComplete. No ragdoll of its own, no push, no zone closed; `hit` is
  /// not used. Nothing for an enemy that is dying or dead.
  virtual void Kill(Weapon::WeaponHit hit);

  /// Raised once, when the enemy dies, before the kind's own death event.
  engine::Event<BaseEnemy&> Died;
  /// Raised once when the enemy is destroyed during play before it died (not when its scene
  /// unloads).
  engine::Event<BaseEnemy&> Removed;

  EnemyLife Life() const { return life_; }
  /// Alive: not hit fatally yet. Only a living enemy aims, shoots and takes hits.
  bool IsAlive() const { return life_ == EnemyLife::Alive; }
  bool IsDead() const { return life_ == EnemyLife::Dead; }
  /// Closes every hit zone: the zones' shoot targets are disabled and no longer heard. For a
  /// dead body that an effect puts back on its feet.
  void CloseHitZones();

 protected:
  /// The actor's wake-up, then the main body, the effect map, an immediate injection of the
  /// enemy's object and the shooting target.
  void Awake() override;
  /// Subscribes one hit handler to every hit zone. Derived enemies call it first.
  void Start() override;

  /// Runs at the start of every hit that reaches Headshot or Body of the base.
  virtual void HitBegin() {}
  /// A hit on a head zone; false closes the zone (unsubscribed and disabled).
  virtual bool Headshot(Weapon::WeaponHit hit);
  virtual void HeadshotComplete() {}
  /// A hit on a body zone; false closes the zone.
  virtual bool Body(Weapon::WeaponHit hit);
  virtual void BodyComplete() {}

  void SetShootingTarget(engine::Transform* target) { shootingTarget_ = target; }

  /// Alive -> dying: StopShooting runs. False, changing nothing, unless the enemy was alive.
  bool BeginDying();
  /// -> dead: raises Died. False, changing nothing, when the enemy is dead already.
  bool MarkDead();
  /// The enemy can no longer shoot: pending shots and aims end here. Nothing in the base.
  virtual void StopShooting() {}
  /// Sets up `solver` (target the enemy itself, chain built) and switches it off. A solver that
  /// cannot take a target or build its chain is reported once and gives null: it stays off.
  FastIKFabric* SetUpArmSolver(FastIKFabric* solver);
  /// Raises Removed for an enemy destroyed during play before it died.
  void OnDestroy() override;

 private:
  struct HitZone {
    engine::Ref<IShootTarget> target;
    Weapon::TriggerCallbackPair::HitTarget key = Weapon::TriggerCallbackPair::HitTarget::Head;
    engine::Subscription subscription;
  };

  void OnZoneHit(size_t zone, const Weapon::WeaponHit& hit);
  /// What Headshot and Body share.
  void Hit(const Weapon::WeaponHit& hit, bool headshot);
  engine::Routine Impulse(engine::Vec3 velocityChange);
  void CheckAuthoring() const;

  bool kinematic_ = false;
  EnemyLife life_ = EnemyLife::Alive;
  engine::Ref<engine::Transform> shootingTarget_;
  std::map<Weapon::Ammo::WeaponAbility, engine::Ref<Weapon::AmmoEffects::ElementalDamageHandler>>
      effects_;
  std::vector<HitZone> zones_;
};

}  // namespace Enemy
