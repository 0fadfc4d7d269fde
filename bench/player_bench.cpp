// The player's own cost per frame while a spline step runs it along a level's path: its
// animation controller (states switched by "Movement"), the spline follower moving it, the arm
// solver bending the gun arm after the update, the weapon and the step. No HUD, cameras or
// enemies are in the scene: this is the player alone. Each iteration is one frame of 1/60 s; the
// median counter is the median of the measured frames (printed with an SI prefix: 4u = 4 µs).
// When the run reaches the path's end the player is put back at its start and the step played
// again (a zero-length approach), so the measurement never stands still.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <vector>

#include "app/register_all_types.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_controller_loader.h"
#include "engine/runtime/engine.h"
#include "engine/spline/spline.h"
#include "game/injection/injector.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/player/fast_ik_fabric.h"
#include "game/player/player_character.h"
#include "game/scenario/player_spline_move_step.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/generic_weapon.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

const char* kController = R"({"parameters": [
    {"name": "Movement", "type": "Int"}, {"name": "SlowmoFactor", "type": "Float",
                                          "defaultFloat": 1}],
    "layers": [{"name": "Base", "defaultState": "Idle", "states": [
      {"name": "Idle", "clip": "Idle", "transitions": [
        {"to": "Sprint", "conditions": [{"parameter": "Movement", "mode": "Equals", "threshold": 3}]},
        {"to": "Walk", "conditions": [{"parameter": "Movement", "mode": "Equals", "threshold": 1}]}]},
      {"name": "Walk", "clip": "Walk", "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "Movement", "mode": "Equals", "threshold": 0}]},
        {"to": "Sprint", "conditions": [{"parameter": "Movement", "mode": "Equals", "threshold": 3}]}]},
      {"name": "Sprint", "clip": "Sprint", "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "Movement", "mode": "Equals", "threshold": 0}]},
        {"to": "Walk", "conditions": [{"parameter": "Movement", "mode": "Equals", "threshold": 1}]}]}]}],
    "clips": [{"name": "Idle", "length": 2, "loop": true},
              {"name": "Walk", "length": 1, "loop": true},
              {"name": "Sprint", "length": 0.6, "loop": true}]})";

// A winding 100-point path about 300 units long, like a level's walk through a set.
std::vector<engine::Vec3> WindingPath() {
  std::vector<engine::Vec3> points;
  for (int i = 0; i < 100; ++i) {
    const float t = static_cast<float>(i);
    points.push_back({8.0f * std::sin(t * 0.35f), 1.5f * std::sin(t * 0.9f), 3.0f * t});
  }
  return points;
}

engine::SceneObject& Child(engine::Engine& eng, engine::Transform& parent, const char* name,
                           const engine::Vec3& local) {
  engine::SceneObject& child = eng.CreateObject(name);
  child.GetTransform().SetParent(&parent, false);
  child.GetTransform().SetLocalPosition(local);
  return child;
}

void BM_PlayerRunningSpline(benchmark::State& state) {
  static std::once_flag once;
  std::call_once(once, [] { app::RegisterAllTypes(); });
  kantrel::Injector::ResetForTesting();
  {
    engine::Engine eng;
    auto& path = eng.CreateObject("Path").AddComponent<engine::Spline>();
    path.SetPoints(WindingPath());
    const engine::Vec3 start = path.EvaluatePosition(0.0f);

    auto ammoTemplate = engine::SceneObject::CreateDetached("Bullet");
    auto& ammo = ammoTemplate->AddComponent<Weapon::Ammo::GenericAmmo>();

    engine::SceneObject& object = eng.CreateObject("Player");
    object.SetActive(false);
    object.GetTransform().SetPosition(start);
    object.AddComponent<engine::AnimationController>().SetController(
        engine::ParseAnimationController(kController, "player.json"));
    auto& projector = object.AddComponent<engine::SplineProjector>();
    auto& follower = object.AddComponent<engine::SplineFollower>();
    follower.follow = false;
    engine::SceneObject& gun = Child(eng, object.GetTransform(), "Gun", {0.3f, 1.2f, 0.5f});
    auto& weapon = gun.AddComponent<Weapon::GenericWeapon>();
    weapon.ammo = &ammo;
    weapon.nozzle = &gun.GetTransform();
    auto& player = object.AddComponent<PlayerCharacter>();
    player.weapon = &weapon;
    player.splineProjector = &projector;
    player.splineFollower = &follower;
    engine::SceneObject& upper = Child(eng, object.GetTransform(), "Upper", {0.3f, 1.4f, 0});
    engine::SceneObject& fore = Child(eng, upper.GetTransform(), "Fore", {0, 0, 0.3f});
    engine::SceneObject& hand = Child(eng, fore.GetTransform(), "Hand", {0, 0, 0.3f});
    auto& solver = hand.AddComponent<FastIKFabric>();
    solver.referenceForward = &object.GetTransform();
    player.ikSolver = &solver;
    object.SetActive(true);
    engine::SceneObject& aim = eng.CreateObject("Aim");
    solver.SetTarget(&aim.GetTransform());

    kantrel::Injector::Bind<PlayerCharacter>(&player);
    kantrel::Injector::Bind<LevelCompletionHandler>(std::make_shared<LevelCompletionHandler>());
    auto& step = eng.CreateObject("Run").AddComponent<CustomScenarioSteps::PlayerSplineMoveStep>();
    step.spline = &path;
    step.moveSpeed = 6.0f;
    std::function<void()> again = [&] {
      player.GetTransform().SetPosition(start);
      step.Play(again);
    };
    step.Play(again);
    eng.StepFrames(120);  // first frames, the approach, the controller in its run state

    std::vector<double> frames;
    frames.reserve(1 << 20);
    for (auto _ : state) {
      const auto begin = std::chrono::steady_clock::now();
      eng.Step(kFrame);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
      state.SetIterationTime(took.count());
      if (frames.size() < frames.capacity()) frames.push_back(took.count());
    }
    if (!follower.follow) state.SkipWithError("the player stopped running");
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) state.counters["median"] = frames[frames.size() / 2];
  }
  kantrel::Injector::ResetForTesting();
}
BENCHMARK(BM_PlayerRunningSpline)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
