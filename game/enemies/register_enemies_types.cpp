/*
 * Describes the prop, enemy and group classes to the engine's type registry, so that authored data
 * and events can reach their members by string name. One function makes all the entries in a
 * single pass: it sets the module, then chains each type's base, fields, methods and, for three
 * enemy types, an Inject operation. A base registered here comes before the types derived from it,
 * and a derived entry lists only what its own class adds. Nothing is created or run here; the
 * entries hold member pointers and one small adapter.
 */
#include "game/enemies/register_enemies_types.h"

#include "engine/reflect/type_registry.h"
#include "game/enemies/animated_ragdoll_entity.h"
#include "game/enemies/animator_done_listener.h"
#include "game/enemies/animator_extensions.h"
#include "game/enemies/barrel_prop.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/base_prop.h"
#include "game/enemies/boss_enemy.h"
#include "game/enemies/camera_aim_group.h"
#include "game/enemies/component_group.h"
#include "game/enemies/enemy_bodypart.h"
#include "game/enemies/enemy_group.h"
#include "game/enemies/enemy_group_internal.h"
#include "game/enemies/generic_enemy.h"
#include "game/enemies/generic_prop.h"
#include "game/enemies/group_death_tracker.h"
#include "game/enemies/multi_switch_prop.h"
#include "game/enemies/ragdoll_base.h"
#include "game/enemies/skinned_mesh_dustifier.h"
#include "game/enemies/spline_enemy.h"
#include "game/injection/module_names.h"

namespace game {

// The strings are the names authored data uses, so renaming a C++ member is harmless while its
// string stays, but changing a string cuts off data that uses the old one. A range or description
// call belongs to the field just before it, so a new field must not be slipped in between.
// Between(0, 180) on sightAngle bounds a half-angle: 60 gives a cone of 120 degrees, and 180 sees
// all round. The cast on Play selects the form that takes a string.
void RegisterEnemiesTypes(engine::TypeRegistry& registry) {
  using namespace Misc;
  // Set before the first entry, because the registrations below name no module of their own.
  registry.SetModule(kantrel::modules::kGame);

  // Ragdoll is the one operation exposed here. Freeze is private and is started by the delayed
  // call Ragdoll makes, so events cannot reach it by name.
  registry.Component<RagdollBase>("Misc.RagdollBase")
      .Base<engine::Behaviour>()
      .Method("Ragdoll", &RagdollBase::Ragdoll);
  // Authored callbacks and animation events reach the one-argument operations by name.
  registry.Component<AnimatedRagdollEntity>("Misc.AnimatedRagdollEntity")
      .Base<RagdollBase>()
      .Field("eventListener", &AnimatedRagdollEntity::eventListener)
      .Field("animators", &AnimatedRagdollEntity::animators)
      .Method("StateTrigger", &AnimatedRagdollEntity::StateTrigger)
      .Method("Play", static_cast<void (AnimatedRagdollEntity::*)(const std::string&)>(
                          &AnimatedRagdollEntity::Play));
  // Registered as a plain class: it has no component base, and no field or method is exposed.
  registry.Class<AnimatorExtensions>("Misc.AnimatorExtensions");
  // Done is exposed by name so that an event can report to the listener; no field is authored on
  // it.
  registry.Component<AnimatorDoneListener>("Misc.AnimatorDoneListener")
      .Base<engine::Behaviour>()
      .Method("Done", &AnimatorDoneListener::Done);
  // Only the effects are authored. The skinned mesh is looked up at wake-up, so it has no field
  // here.
  registry.Component<SkinnedMeshDustifier>("Misc.SkinnedMeshDustifier")
      .Base<engine::Behaviour>()
      .Field("systems", &SkinnedMeshDustifier::systems)
      .Method("Dustify", &SkinnedMeshDustifier::Dustify);

  // Shootable props: authored events break them through Break.
  registry.Component<BaseProp>("BaseProp")
      .Base<engine::Behaviour>()
      .Field("onBroken", &BaseProp::onBroken)
      .Method("Break", &BaseProp::Break);
  // onBroken and Break come from the BaseProp entry and are not repeated. Hit is protected and
  // stays out of reach of authored events, which have to go through Break.
  registry.Component<Enemy::GenericProp>("Enemy.GenericProp")
      .Base<BaseProp>()
      .Field("normal", &Enemy::GenericProp::normal)
      .Field("broken", &Enemy::GenericProp::broken);
  // A sibling of GenericProp, not a derived type, so its `normal` is a separate member and needs
  // its own field entry.
  registry.Component<Enemy::BarrelProp>("Enemy.BarrelProp")
      .Base<BaseProp>()
      .Field("normal", &Enemy::BarrelProp::normal)
      .Field("explosionFx", &Enemy::BarrelProp::explosionFx)
      .Field("brokenParts", &Enemy::BarrelProp::brokenParts);
  // `normal` and `broken` are again this class's own members, although they share their names with
  // GenericProp's. The three lists are separate fields because Hit treats each differently: one is
  // switched on, one is switched off and one is blown away.
  registry.Component<Enemy::MultiSwitchProp>("Enemy.MultiSwitchProp")
      .Base<BaseProp>()
      .Field("normal", &Enemy::MultiSwitchProp::normal)
      .Field("broken", &Enemy::MultiSwitchProp::broken)
      .Field("breakFx", &Enemy::MultiSwitchProp::breakFx)
      .Field("brokenEnableParts", &Enemy::MultiSwitchProp::brokenEnableParts)
      .Field("brokenDisableParts", &Enemy::MultiSwitchProp::brokenDisableParts)
      .Field("brokenExplosionProjectiles", &Enemy::MultiSwitchProp::brokenExplosionProjectiles);
  // Enemies: authored callbacks may kill an enemy outright (the hit record is not used).
  registry.Component<Enemy::BaseEnemy>("Enemy.BaseEnemy")
      .Base<AnimatedRagdollEntity>()
      .Field("hitMap", &Enemy::BaseEnemy::hitMap)
      .Field("hitEffectMap", &Enemy::BaseEnemy::hitEffectMap)
      .Field("rigidbody", &Enemy::BaseEnemy::rigidbody)
      .Field("dustifier", &Enemy::BaseEnemy::dustifier)
      .Method("Kill", [](Enemy::BaseEnemy& enemy, const engine::MethodArg&) {
        // The adapter gives Kill the single-argument shape of an authored call. The argument is
        // unnamed and dropped, so a value authored with the callback has no effect, and a default
        // hit is passed in its place.
        enemy.Kill(Weapon::WeaponHit());
      });
  // A body part is a component in its own right, not a kind of enemy, so it derives from Behaviour
  // and inherits none of the enemy fields above.
  registry.Component<Enemy::EnemyBodypart>("Enemy.EnemyBodypart")
      .Base<engine::Behaviour>()
      .Field("emitHitMarker", &Enemy::EnemyBodypart::emitHitMarker);

  // Spline and boss enemies and their trackers. Everything the two enemies do besides taking
  // hits is started by authored events and animation events, through these methods.
  registry.Component<Enemy::SplineEnemy>("Enemy.SplineEnemy")
      .Base<Enemy::BaseEnemy>()
      .Field("OnDead", &Enemy::SplineEnemy::OnDead)
      .Field("sightIndicator", &Enemy::SplineEnemy::sightIndicator)
      .Field("weapon", &Enemy::SplineEnemy::weapon)
      .Field("ikSolver", &Enemy::SplineEnemy::ikSolver)
      .Method("Aim", &Enemy::SplineEnemy::Aim)
      .Method("AimAfterSeconds", &Enemy::SplineEnemy::AimAfterSeconds)
      .Method("Aiming", &Enemy::SplineEnemy::Aiming)
      .Method("Shoot", &Enemy::SplineEnemy::Shoot)
      .Method("ShootAfterSeconds", &Enemy::SplineEnemy::ShootAfterSeconds)
      .Method("Die", &Enemy::SplineEnemy::Die)
      .Inject(&Enemy::SplineEnemy::Inject);
  // A record, not a component: it is plain data nested in BossEnemy and has no base. AnyNumber
  // sets no range on Value, so small values are accepted and dealt with by the skipping rule: 0.5
  // is skipped, while 1 is the smallest value that counts as a phase.
  registry.Record<Enemy::BossEnemy::HealthPack>("Enemy.BossEnemy.HealthPack")
      .Field("Value", &Enemy::BossEnemy::HealthPack::Value)
      .AnyNumber()
      .Describe(
          "The phase's points; a phase of less than 1 point is skipped (the boss rule reports it).")
      .Field("Done", &Enemy::BossEnemy::HealthPack::Done);
  // The boss and the spline enemy both derive from BaseEnemy and not from each other. Shoot,
  // ShootAfterSeconds and AimAfterSeconds therefore bind to the boss's own members, and a change
  // to the spline enemy's entry does not carry over.
  registry.Component<Enemy::BossEnemy>("Enemy.BossEnemy")
      .Base<Enemy::BaseEnemy>()
      .Field("diedAction", &Enemy::BossEnemy::diedAction)
      .Field("hpBarRoot", &Enemy::BossEnemy::hpBarRoot)
      .Field("hpBarValue", &Enemy::BossEnemy::hpBarValue)
      .Field("weapon", &Enemy::BossEnemy::weapon)
      .Field("healthPoints", &Enemy::BossEnemy::healthPoints)
      .Field("ikSolver", &Enemy::BossEnemy::ikSolver)
      .Method("AimToPlayer", &Enemy::BossEnemy::AimToPlayer)
      .Method("NoAim", &Enemy::BossEnemy::NoAim)
      .Method("Shoot", &Enemy::BossEnemy::Shoot)
      .Method("ShootAfterSeconds", &Enemy::BossEnemy::ShootAfterSeconds)
      .Method("AimAfterSeconds", &Enemy::BossEnemy::AimAfterSeconds)
      .Method("ReceiveHits", &Enemy::BossEnemy::ReceiveHits)
      .Inject(&Enemy::BossEnemy::Inject);
  // No method is exposed, because the tracker is driven by its enemies' own events. The running
  // count is left out too, since Awake rebuilds it from the list.
  registry.Component<Enemy::GroupDeathTracker>("Enemy.GroupDeathTracker")
      .Base<engine::Behaviour>()
      .Field("enemies", &Enemy::GroupDeathTracker::enemies)
      .Field("onGroupDead", &Enemy::GroupDeathTracker::onGroupDead);
  // The base is an engine type, not one registered in this function. Positive applies to frameSize
  // alone, so zero is outside its range.
  registry.Component<Enemy::CameraAimGroup>("Enemy.CameraAimGroup")
      .Base<engine::CameraTargetGroup>()
      .Field("customFrameSize", &Enemy::CameraAimGroup::customFrameSize)
      .Field("frameSize", &Enemy::CameraAimGroup::frameSize)
      .Positive();
  // Standard enemies and their groups. Authored and animation events alert an enemy, make it
  // shoot and switch its aim; scenario steps and authored events step a group's chain.
  registry.Component<Enemy::GenericEnemy>("Enemy.GenericEnemy")
      .Base<Enemy::BaseEnemy>()
      .Field("sightIndicator", &Enemy::GenericEnemy::sightIndicator)
      .Field("sightDelay", &Enemy::GenericEnemy::sightDelay)
      .NonNegative()
      .Describe("Real seconds from the first sight of the character to the enemy's own first shot.")
      .Field("sightAngle", &Enemy::GenericEnemy::sightAngle)
      .Between(0, 180)
      .Describe(
          "Half-angle of the horizontal sight cone, in degrees: the character is seen within this "
          "angle of the enemy's forward direction.")
      .Field("autoLookAt", &Enemy::GenericEnemy::autoLookAt)
      .Field("weapon", &Enemy::GenericEnemy::weapon)
      .Field("ikSolver", &Enemy::GenericEnemy::ikSolver)
      .Field("diedAction", &Enemy::GenericEnemy::diedAction)
      .Method("SetTargetPlayer", &Enemy::GenericEnemy::SetTargetPlayer)
      .Method("ShootToTarget", &Enemy::GenericEnemy::ShootToTarget)
      .Method("Steady", &Enemy::GenericEnemy::Steady)
      .Method("Aiming", &Enemy::GenericEnemy::Aiming)
      .Inject(&Enemy::GenericEnemy::Inject);
  using EnemyComponentGroup = ComponentGroup<Enemy::GenericEnemy>;
  // Each instance of the template is a type of its own, so this entry covers groups of
  // GenericEnemy only. A group of another enemy type would need its own alias, entry and name.
  registry.Component<EnemyComponentGroup>("Misc.ComponentGroup<Enemy.GenericEnemy>")
      .Base<engine::Behaviour>()
      .Field("group", &EnemyComponentGroup::group);
  // The middle step of the group chain: `group` comes from the entry above, groupDead is added
  // here, and EnemyGroup receives both through its base.
  registry.Component<Enemy::EnemyGroupInternal>("Enemy.EnemyGroupInternal")
      .Base<EnemyComponentGroup>()
      .Field("groupDead", &Enemy::EnemyGroupInternal::groupDead);
  // hiveSightDelay feeds two clocks, so tuning one changes the other. With 0.5 at half time scale,
  // the alert still comes after 0.5 real seconds, while the shooting chain's pace stretches to 1
  // real second. Zero is allowed.
  registry.Component<Enemy::EnemyGroup>("Enemy.EnemyGroup")
      .Base<Enemy::EnemyGroupInternal>()
      .Field("killswitches", &Enemy::EnemyGroup::killswitches)
      .Field("hiveSightDelay", &Enemy::EnemyGroup::hiveSightDelay)
      .NonNegative()
      .Describe(
          "Real seconds from a member's first sight to the alert of the whole group; also the "
          "pace, in scaled seconds, of the group's shooting chain.")
      .Method("NextShot", &Enemy::EnemyGroup::NextShot);
}

}  // namespace game
