// Frame cost of standard enemies in groups of ten around the player's character, for 10, 100,
// 1,000 and 10,000 enemies in one run. Each enemy is what a level places: a main body, a head and a
// torso zone with colliders and kinematic bodies, an animation controller, a weapon and a sight
// marker.
//
// - BM_SearchingEnemies: every enemy faces the character (20 degrees off, inside its sight cone)
//   from behind cover, so each enemy stays searching: its cone test passes and it casts one
//   sight ray every 0.075 s of scaled time, and its after-update turn check runs every frame.
//   The enemies wake together, as a level's do, so their sight tests fall in the same frames.
// - BM_AlertedEnemies: every enemy has been alerted by its group (no shots of their own): the
//   sight polling has ended and every enemy turns toward the character every frame.
//
// Each iteration is one frame of 1/60 s. Counters: "per_enemy" is the mean frame divided by the
// number of enemies, "median" the median frame (printed with an SI prefix: 250n = 250 ns). The
// mean counts the frames with sight tests in them; the median is a frame without.
//
// What grew with the number of enemies: every sight ray re-read the poses of every body and
// collider in the world whenever any transform had changed since the last ray (the physics world
// now hears of moves from the transforms it watches and re-reads only those), and Bullet redid
// each step, for every kinematic body part, its velocity from its last two poses and its bounds
// (now kept while the pose stays the same bit for bit). What still grows: Bullet's per-step pass
// over every active object (each resting one still costs a look at its pose, 30,000 body parts
// spread over memory at 10,000 enemies), and ray walks through larger broadphase trees.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/validation/register_all_types.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_controller_loader.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"
#include "game/enemies/enemy_bodypart.h"
#include "game/enemies/enemy_group.h"
#include "game/enemies/generic_enemy.h"
#include "game/injection/injector.h"
#include "game/player/player_character.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/generic_weapon.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGroupSize = 10;

const char* kGruntController = R"({"parameters": [{"name": "SeePlayer", "type": "Trigger"}],
    "layers": [{"name": "Base", "defaultState": "Idle", "states": [
      {"name": "Idle", "clip": "Idle",
       "transitions": [{"to": "Aim", "conditions": [{"parameter": "SeePlayer"}]}]},
      {"name": "Aim", "clip": "Aim"}]}],
    "clips": [{"name": "Idle", "length": 1, "loop": true},
              {"name": "Aim", "length": 0.5, "loop": true}]})";

engine::SceneObject& Child(engine::SceneObject& parent, const char* name,
                           const engine::Vec3& local) {
  engine::SceneObject& child =
      parent.GetTransform().AdoptChild(engine::SceneObject::CreateDetached(name));
  child.GetTransform().SetLocalPosition(local);
  return child;
}

struct World {
  std::unique_ptr<engine::Engine> eng;
  std::shared_ptr<engine::SceneObject> boltTemplate;
  PlayerCharacter* player = nullptr;
  std::vector<Enemy::GenericEnemy*> enemies;
  std::vector<Enemy::EnemyGroup*> groups;
};

// The character at the origin, and `count` enemies in encounters of ten: each encounter stands
// in its own cell of a square grid 30 units apart, two rows of five facing the character (20
// degrees off, inside the sight cone), with a wall three units in front that hides the
// character. So each sight ray ends at its own encounter's wall, as behind cover in a level,
// and the rays of one encounter do not cross the others.
void Build(World& world, int count) {
  world.eng = std::make_unique<engine::Engine>();
  engine::Engine& eng = *world.eng;
  const auto controller = engine::ParseAnimationController(kGruntController, "grunt.json");

  engine::SceneObject& playerObject = eng.CreateObject("Player");
  playerObject.SetActive(false);
  world.player = &playerObject.AddComponent<PlayerCharacter>();
  engine::SceneObject& hull = Child(playerObject, "Hull", {0, 0.9f, 0});
  hull.SetLayer(engine::Physics::NameToLayer("Player"));
  hull.AddComponent<engine::BoxCollider>().SetSize({0.6f, 1.8f, 0.6f});
  world.player->enemySightBoundsPoint = &Child(playerObject, "Eyes", {0, 1.5f, 0}).GetTransform();
  playerObject.SetActive(true);
  kantrel::Injector::Bind<PlayerCharacter>(world.player);

  world.boltTemplate = engine::SceneObject::CreateDetached("Bolt");
  auto& bolt = world.boltTemplate->AddComponent<Weapon::Ammo::GenericAmmo>();

  const int encounters = (count + kGroupSize - 1) / kGroupSize;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(encounters + 1))));
  engine::SceneObject& level = eng.CreateObject("Level");
  level.SetActive(false);
  int cell = 0;
  for (int first = 0; first < count; first += kGroupSize) {
    // The character's own cell (the grid's middle) holds no encounter.
    engine::Vec3 centre;
    do {
      const int cx = cell % side - side / 2;
      const int cz = cell / side - side / 2;
      centre = engine::Vec3(30.0f * static_cast<float>(cx), 0, 30.0f * static_cast<float>(cz));
      ++cell;
    } while (centre == engine::Vec3(0.0f));
    const engine::Vec3 toPlayer = glm::normalize(-centre);
    const engine::Quat facing = engine::math::LookRotation(toPlayer);
    const engine::Vec3 across = facing * engine::math::Right();

    engine::SceneObject& squad = Child(level, "Squad", centre);
    auto& group = squad.AddComponent<Enemy::EnemyGroup>();
    engine::SceneObject& wall = Child(level, "Cover", centre + toPlayer * 3.0f);
    wall.GetTransform().SetRotation(facing);
    wall.AddComponent<engine::BoxCollider>().SetSize({16, 5, 0.3f});

    const int size = std::min(kGroupSize, count - first);
    for (int k = 0; k < size; ++k) {
      const float x = 1.5f * static_cast<float>(k % 5 - 2);
      const float z = -1.5f * static_cast<float>(k / 5);
      engine::SceneObject& root = Child(level, "Grunt", centre + across * x + toPlayer * z);
      root.GetTransform().SetRotation(engine::math::AngleAxis(20.0f, engine::math::Up()) * facing);
      auto& body = root.AddComponent<engine::Rigidbody>();
      root.AddComponent<engine::AnimationController>().SetController(controller);
      engine::SceneObject& head = Child(root, "Head", {0, 1.7f, 0});
      head.AddComponent<engine::SphereCollider>().SetRadius(0.15f);
      head.AddComponent<engine::Rigidbody>();
      auto& headZone = head.AddComponent<Enemy::EnemyBodypart>();
      engine::SceneObject& torso = Child(root, "Torso", {0, 1.1f, 0});
      torso.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.6f, 0.3f});
      torso.AddComponent<engine::Rigidbody>();
      auto& torsoZone = torso.AddComponent<Enemy::EnemyBodypart>();
      engine::SceneObject& gun = Child(root, "Gun", {0.3f, 1.2f, 0.4f});
      auto& weapon = gun.AddComponent<Weapon::GenericWeapon>();
      weapon.ammo = &bolt;
      weapon.nozzle = &gun.GetTransform();
      auto& enemy = root.AddComponent<Enemy::GenericEnemy>();
      enemy.hitMap = {{Weapon::TriggerCallbackPair::HitTarget::Head, headZone},
                      {Weapon::TriggerCallbackPair::HitTarget::Body, torsoZone}};
      enemy.rigidbody = &body;
      enemy.weapon = &weapon;
      enemy.sightIndicator = &Child(root, "SightMark", {0, 2.2f, 0});
      group.group.emplace_back(&enemy);
      world.enemies.push_back(&enemy);
    }
    world.groups.push_back(&group);
  }
  level.SetActive(true);
}

void Measure(benchmark::State& state, World& world) {
  std::vector<double> frames;
  frames.reserve(1 << 20);
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    world.eng->Step(kFrame);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    state.SetIterationTime(took.count());
    if (frames.size() < frames.capacity()) frames.push_back(took.count());
  }
  if (frames.empty()) return;
  double total = 0;
  for (double f : frames) total += f;
  const double mean = total / static_cast<double>(frames.size());
  std::sort(frames.begin(), frames.end());
  state.counters["median"] = frames[frames.size() / 2];
  state.counters["per_enemy"] = mean / static_cast<double>(world.enemies.size());
}

void RegisterOnce() {
  static std::once_flag once;
  std::call_once(once, [] { app::RegisterAllTypes(); });
}

void BM_SearchingEnemies(benchmark::State& state) {
  RegisterOnce();
  kantrel::Injector::ResetForTesting();
  {
    World world;
    Build(world, static_cast<int>(state.range(0)));
    world.eng->StepFrames(60);  // first frames; sight tests spread over the polling period
    Measure(state, world);
    for (const Enemy::GenericEnemy* enemy : world.enemies)
      if (!enemy->Searching()) {
        state.SkipWithError("an enemy stopped searching");
        break;
      }
  }
  kantrel::Injector::ResetForTesting();
}
BENCHMARK(BM_SearchingEnemies)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_AlertedEnemies(benchmark::State& state) {
  RegisterOnce();
  kantrel::Injector::ResetForTesting();
  {
    World world;
    Build(world, static_cast<int>(state.range(0)));
    world.eng->StepFrames(2);
    for (Enemy::EnemyGroup* group : world.groups) group->SetTargetPlayer(world.player, true);
    world.eng->StepFrames(60);
    Measure(state, world);
    for (const Enemy::GenericEnemy* enemy : world.enemies)
      if (enemy->Searching() || !enemy->IsEnabled()) {
        state.SkipWithError("an enemy is not seeing the character");
        break;
      }
  }
  kantrel::Injector::ResetForTesting();
}
BENCHMARK(BM_AlertedEnemies)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
