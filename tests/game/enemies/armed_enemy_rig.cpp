/*
 * Assembles a complete armed enemy in code and gives tests a fixture to run it in. BuildArmedEnemy
 * creates an inactive root, hangs the body parts, gun, arm and type-specific extras on it, wires
 * them into the enemy's fields and records each in the returned rig. The fixture's Spline and Boss
 * then wake that rig and run one frame. The player's rig has to exist before an enemy wakes, which
 * the fixture's constructor ensures.
 */
#include "tests/game/enemies/armed_enemy_rig.h"

#include "tests/game/enemies/child_of.h"

#include "engine/animation/animation_controller_loader.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "game/injection/injector.h"
#include "game/weapons/generic_ammo.h"

namespace enemies_test {

namespace {

constexpr const char* kController = R"({"parameters": [{"name": "SeePlayer", "type": "Trigger"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";

}  // namespace

template <class T>
float ArmedEnemy<T>::Mono() const {
  return skin->GetMaterials().at(0)->GetFloat("_Mono");
}

template <class T>
ArmedEnemy<T> BuildArmedEnemy(engine::Engine& eng, const std::string& name,
                              const engine::Vec3& position,
                              const std::function<void(ArmedEnemy<T>&)>& setUp) {
  ArmedEnemy<T> rig;
  engine::SceneObject& root = eng.CreateObject(name);
  rig.root = &root;
  // Deactivated before any component is added, so nothing wakes half-wired; waking is left to the
  // rig's Wake, after setUp has run.
  root.SetActive(false);
  root.GetTransform().SetPosition(position);
  // Half a turn about Y points the enemy's forward down -Z, towards the player's side from a
  // position such as {0, 0, 10}.
  root.GetTransform().SetEulerAngles({0, 180, 0});
  rig.body = &root.AddComponent<engine::Rigidbody>();
  engine::AnimationController& animator = root.AddComponent<engine::AnimationController>();
  animator.SetController(engine::ParseAnimationController(kController, name + ".json"));
  rig.animator = &animator;

  engine::SceneObject& head = ChildOf(root, "Head", {0, 1.7f, 0});
  head.AddComponent<engine::SphereCollider>().SetRadius(0.15f);
  head.AddComponent<engine::Rigidbody>();
  rig.head = &head.AddComponent<Enemy::EnemyBodypart>();
  engine::SceneObject& torso = ChildOf(root, "Torso", {0, 1.1f, 0});
  torso.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.6f, 0.3f});
  torso.AddComponent<engine::Rigidbody>();
  rig.torso = &torso.AddComponent<Enemy::EnemyBodypart>();
  engine::SkinnedMeshRenderer& skin =
      ChildOf(root, "Skin", {0, 0, 0}).AddComponent<engine::SkinnedMeshRenderer>();
  skin.SetMaterials({std::make_shared<engine::Material>("Body", "Flesh")});
  rig.skin = &skin;

  std::shared_ptr<engine::SceneObject> bullet = engine::SceneObject::CreateDetached("EnemyBullet");
  auto& ammo = bullet->AddComponent<Weapon::Ammo::GenericAmmo>();
  // The template is detached from the scene and the local pointer ends with this function, so the
  // rig takes a share of the ownership.
  rig.ammoTemplate = bullet;
  ammo.instantHit = true;
  engine::SceneObject& gun = ChildOf(root, "Gun", {0.3f, 1.3f, 0.4f});
  Weapon::GenericWeapon& weapon = gun.AddComponent<Weapon::GenericWeapon>();
  weapon.ammo = &ammo;
  weapon.nozzle = &gun.GetTransform();
  rig.weapon = &weapon;

  engine::SceneObject& arm = ChildOf(root, "Arm", {0.3f, 1.4f, 0});
  FastIKFabric& solver = ChildOf(arm, "Hand", {0, 0, 0.6f}).AddComponent<FastIKFabric>();
  solver.ChainLength = 1;
  solver.referenceForward = &root.GetTransform();
  rig.solver = &solver;

  T& enemy = root.AddComponent<T>();
  rig.enemy = &enemy;
  enemy.hitMap = {{Weapon::TriggerCallbackPair::HitTarget::Head, *rig.head},
                  {Weapon::TriggerCallbackPair::HitTarget::Body, *rig.torso}};
  enemy.weapon = &weapon;
  enemy.ikSolver = &solver;
  // Only the branch for T is instantiated, so each may name fields that the other enemy type
  // lacks.
  if constexpr (std::is_same_v<T, Enemy::SplineEnemy>) {
    rig.indicator = &ChildOf(root, "Indicator", {0, 2.2f, 0});
    enemy.sightIndicator = rig.indicator;
  } else {
    engine::SceneObject& barRoot = ChildOf(root, "HpBar", {0, 2.5f, 0});
    engine::Image& bar = ChildOf(barRoot, "Fill", {0, 0, 0}).AddComponent<engine::Image>();
    bar.SetFillAmount(0.25f);  // the first frame fills it
    rig.barRoot = &barRoot;
    rig.bar = &bar;
    enemy.hpBarRoot = &barRoot;
    enemy.hpBarValue = &bar;
  }
  // Runs last, so a test can replace or null any field wired above while the enemy is still
  // asleep.
  if (setUp) setUp(rig);
  return rig;
}

// The template bodies live in this source file, so other files can link only against the types
// instantiated here; a further enemy type needs its own lines.
template struct ArmedEnemy<Enemy::SplineEnemy>;
template struct ArmedEnemy<Enemy::BossEnemy>;
template ArmedEnemy<Enemy::SplineEnemy> BuildArmedEnemy<Enemy::SplineEnemy>(
    engine::Engine&, const std::string&, const engine::Vec3&,
    const std::function<void(ArmedEnemy<Enemy::SplineEnemy>&)>&);
template ArmedEnemy<Enemy::BossEnemy> BuildArmedEnemy<Enemy::BossEnemy>(
    engine::Engine&, const std::string&, const engine::Vec3&,
    const std::function<void(ArmedEnemy<Enemy::BossEnemy>&)>&);

Weapon::WeaponHit ShotWith(Weapon::Ammo::WeaponAbility ability) {
  Weapon::WeaponHit hit({0, 1, 10}, {0, 0, 1}, {0, 1, 0});
  hit.impulse = 3.0f;
  hit.handler = ability;
  return hit;
}

ArmedEnemyTest::ArmedEnemyTest() {
  // Reset comes first because building the player's rig binds the player in the container.
  kantrel::Injector::ResetForTesting();
  // The enemies' shots are counted as the hits they land: the character ends no level.
  player = testing_support::BuildPlayerRig(Eng(), {.hitEndsTheLevel = false});
  player.player->OnTriggered().Subscribe(
      [this](Weapon::WeaponHit) { playerHits.push_back(RealTime()); });
}

ArmedEnemyTest::~ArmedEnemyTest() {
  // The engine goes while playerHits, which the hit subscription writes to, still exists; left to
  // the base class, it would outlive this class's members.
  engine_.reset();
  kantrel::Injector::ResetForTesting();
}

ArmedEnemy<Enemy::SplineEnemy> ArmedEnemyTest::Spline(
    const std::string& name, const engine::Vec3& position,
    const std::function<void(ArmedEnemy<Enemy::SplineEnemy>&)>& setUp) {
  auto rig = BuildArmedEnemy<Enemy::SplineEnemy>(Eng(), name, position, setUp);
  rig.Wake();
  Frames(1);
  return rig;
}

// The name is fixed, and the authoring tests expect 'Warlord' in the reported paths.
ArmedEnemy<Enemy::BossEnemy> ArmedEnemyTest::Boss(
    const std::function<void(ArmedEnemy<Enemy::BossEnemy>&)>& setUp) {
  auto rig = BuildArmedEnemy<Enemy::BossEnemy>(Eng(), "Warlord", {2, 0, 12}, setUp);
  rig.Wake();
  Frames(1);
  return rig;
}

// The condition is tested before the time, so one that already holds returns 0 without running a
// frame. Time advances in whole frames, so a timeout returns the limit or slightly more and is not
// reported otherwise.
double ArmedEnemyTest::RunUntil(const std::function<bool()>& done, double limit) {
  const double start = RealTime();
  while (!done() && RealTime() - start < limit) Frames(1);
  return RealTime() - start;
}

}  // namespace enemies_test
