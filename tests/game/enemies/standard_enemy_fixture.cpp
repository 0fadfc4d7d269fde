/*
 * Builds the world in which standard enemies are tested against a player, with everything made in
 * code. The constructor places the player, MakeGrunt assembles an enemy on an inactive root, and
 * once the test wakes it, RunUntil steps frames until an expected effect shows. Shots end in
 * RecordingWeapon::Fire, which appends to the one journal that the fixture shares with each gun it
 * builds, so requests from several enemies stay in order.
 */
#include "tests/game/enemies/standard_enemy_fixture.h"

#include "tests/game/enemies/child_of.h"

#include "engine/animation/animation_controller_loader.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/injection/injector.h"

namespace enemies_test {

namespace {

// No transition uses "SeePlayer", so the controller itself never consumes the trigger and a test
// can still find it set frames later.
constexpr const char* kGruntController =
    R"({"parameters": [{"name": "SeePlayer", "type": "Trigger"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]}],
    "clips": [{"name": "Idle", "length": 1, "loop": true}]})";

}  // namespace

void RecordingWeapon::Fire(IShootTarget& target) {
  const engine::SceneObject* owner = GetSceneObject().Parent();
  const engine::Clock& clock = engine::Engine::Current().GetClock();
  // Both clocks are noted because they drift apart once the time scale is not 1. A gun without a
  // parent is recorded under its own name.
  journal->push_back(
      {owner != nullptr ? owner->GetName() : GetName(), clock.realTime, clock.time, &target});
}

StandardEnemyTest::StandardEnemyTest() {
  kantrel::Injector::ResetForTesting();
  player_ = testing_support::BuildPlayerRig(Eng());
  engine::SceneObject& body = player_.player->GetSceneObject();
  engine::SceneObject& hull = Eng().CreateObject("Hull");
  hull.GetTransform().SetParent(&body.GetTransform(), false);
  hull.GetTransform().SetLocalPosition({0, 0.9f, 0});
  hull.SetLayer(engine::Physics::NameToLayer("Player"));
  hull.AddComponent<engine::BoxCollider>().SetSize({0.6f, 1.8f, 0.6f});
  engine::SceneObject& eyes = Eng().CreateObject("Eyes");
  eyes.GetTransform().SetParent(&body.GetTransform(), false);
  eyes.GetTransform().SetLocalPosition({0, 1.5f, 0});
  player_.player->enemySightBoundsPoint = &eyes.GetTransform();
}

// The engine is torn down here, while the player rig and journal members still exist, and before
// the injector is reset; left to the base class, it would outlive both members.
StandardEnemyTest::~StandardEnemyTest() {
  engine_.reset();
  kantrel::Injector::ResetForTesting();
}

Grunt StandardEnemyTest::MakeGrunt(const std::string& name, const GruntOptions& options) {
  Grunt grunt;
  grunt.root = &CreateInactive(name);
  grunt.root->GetTransform().SetPosition(options.position);
  grunt.root->GetTransform().SetEulerAngles({0, options.yaw, 0});
  grunt.root->AddComponent<engine::Rigidbody>();
  grunt.animator = &Controller(*grunt.root, kGruntController);

  engine::SceneObject& head = ChildOf(*grunt.root, "Head", {0, 1.7f, 0});
  head.AddComponent<engine::SphereCollider>().SetRadius(0.15f);
  head.AddComponent<engine::Rigidbody>();
  grunt.head = &head.AddComponent<Enemy::EnemyBodypart>();
  engine::SceneObject& torso = ChildOf(*grunt.root, "Torso", {0, 1.1f, 0});
  torso.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.6f, 0.3f});
  torso.AddComponent<engine::Rigidbody>();
  grunt.torso = &torso.AddComponent<Enemy::EnemyBodypart>();
  grunt.indicator = &ChildOf(*grunt.root, "SightMark", {0, 2.2f, 0});

  grunt.enemy = &grunt.root->AddComponent<Enemy::GenericEnemy>();
  // The zones must exist by now, since the map is filled by dereferencing them.
  grunt.enemy->hitMap = {{Weapon::TriggerCallbackPair::HitTarget::Head, *grunt.head},
                         {Weapon::TriggerCallbackPair::HitTarget::Body, *grunt.torso}};
  grunt.enemy->sightIndicator = grunt.indicator;
  if (options.weapon) {
    engine::SceneObject& gun = ChildOf(*grunt.root, "Gun", {0.3f, 1.2f, 0.4f});
    grunt.weapon = &gun.AddComponent<RecordingWeapon>();
    grunt.weapon->journal = fires;
    grunt.weapon->nozzle = &gun.GetTransform();
    grunt.enemy->weapon = grunt.weapon;
  }
  if (options.solver) {
    engine::SceneObject& shoulder = ChildOf(*grunt.root, "Shoulder", {0.3f, 1.4f, 0});
    engine::SceneObject& elbow = ChildOf(shoulder, "Elbow", {0, 0, 0.3f});
    engine::SceneObject& hand = ChildOf(elbow, "Hand", {0, 0, 0.3f});
    grunt.solver = &hand.AddComponent<FastIKFabric>();
    // Two bones lead from the hand through the elbow to the shoulder, 0.3 each, so the arm reaches
    // at most 0.6.
    grunt.solver->ChainLength = 2;
    grunt.solver->referenceForward = &grunt.root->GetTransform();
    grunt.enemy->ikSolver = grunt.solver;
  }
  return grunt;
}

engine::SceneObject& StandardEnemyTest::Wall(float z) {
  engine::SceneObject& wall = Create("Wall");
  wall.GetTransform().SetPosition({0, 1, z});
  wall.AddComponent<engine::BoxCollider>().SetSize({8, 4, 0.2f});
  return wall;
}

// The condition is tested before the deadline, so one that already holds costs no frame, and one
// met by the last frame still counts as success.
bool StandardEnemyTest::RunUntil(const std::function<bool()>& done, double seconds) {
  const double end = RealNow() + seconds;
  while (!done()) {
    if (RealNow() >= end) return false;
    Frames(1);
  }
  return true;
}

}  // namespace enemies_test
