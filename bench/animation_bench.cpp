// Animation and particle costs per frame as the number of animated actors grows.

#include <benchmark/benchmark.h>

#include <mutex>

#include "app/validation/register_all_types.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_controller_loader.h"
#include "engine/core/log.h"
#include "engine/render/particle_effect.h"
#include "engine/runtime/engine.h"

namespace {

// A walking actor: a looping clip with a head-bob curve on a child and a footstep event, and a
// trigger transition tested every frame.
const char* kActor = R"({
  "parameters": [{"name": "Movement", "type": "Int"}, {"name": "SeePlayer", "type": "Trigger"}],
  "layers": [{"name": "Base", "states": [
    {"name": "Walk", "clip": "Walk", "transitions": [
      {"to": "Aim", "conditions": [{"parameter": "SeePlayer"}]},
      {"to": "Aim", "conditions": [{"parameter": "Movement", "mode": "Equals", "threshold": 5}]}]},
    {"name": "Aim", "clip": "Walk"}]}],
  "clips": [{"name": "Walk", "length": 0.8, "loop": true,
    "events": [{"time": 0.4, "function": "Footstep"}],
    "curves": [{"path": "Head", "property": "LocalPosition", "interpolation": "Smooth",
      "keys": [{"time": 0, "value": [0, 1.6, 0]}, {"time": 0.4, "value": [0, 1.65, 0]},
               {"time": 0.8, "value": [0, 1.6, 0]}]}]}]
})";

void BM_AnimatedActorsFrame(benchmark::State& state) {
  app::RegisterAllTypes();
  engine::CapturingLogSink quiet;  // footsteps have no receiver here
  engine::Engine eng;
  auto asset = engine::ParseAnimationController(kActor, "actor.json");
  for (int i = 0; i < state.range(0); ++i) {
    engine::SceneObject& actor = eng.CreateObject("Actor");
    eng.CreateObject("Head").GetTransform().SetParent(&actor.GetTransform(), false);
    actor.AddComponent<engine::AnimationController>().SetController(asset);
  }
  for (auto _ : state) {
    eng.Step(1.0f / 60.0f);
    quiet.Clear();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatedActorsFrame)->Arg(10)->Arg(100)->Arg(1000);

void BM_ParticleEffectsFrame(benchmark::State& state) {
  app::RegisterAllTypes();
  engine::Engine eng;
  for (int i = 0; i < state.range(0); ++i) {
    auto& e = eng.CreateObject("Fx").AddComponent<engine::ParticleEffect>();
    e.looping = true;
    e.rateOverTime = 60;
    e.gravity = {0, -9.81f, 0};
    e.shape = engine::EmissionShape::Sphere;
  }
  for (int i = 0; i < 60; ++i) eng.Step(1.0f / 60.0f);  // reach the steady particle count
  for (auto _ : state) eng.Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleEffectsFrame)->Arg(10)->Arg(100);

}  // namespace
