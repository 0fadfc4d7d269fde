// Costs of driving an actor: a parameter write over its controllers (each one tested by name
// without regard to case), and the ragdoll switch as the number of bones grows.

#include <benchmark/benchmark.h>

#include "app/validation/register_all_types.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_controller_loader.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"
#include "game/enemies/animated_ragdoll_entity.h"

namespace {

// Eight parameters; the one written is declared last, so every test walks the whole list.
const char* kController = R"({"parameters": [
    {"name": "SlowmoFactor", "type": "Float"}, {"name": "Burning", "type": "Bool"},
    {"name": "SeePlayer", "type": "Trigger"}, {"name": "Aim", "type": "Float"},
    {"name": "Frozen", "type": "Bool"}, {"name": "Hit", "type": "Trigger"},
    {"name": "Speed", "type": "Float"}, {"name": "Movement", "type": "Int"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})";

Misc::AnimatedRagdollEntity& Actor(engine::Engine& eng, int controllers, int bones) {
  engine::SceneObject& actor = eng.CreateObject("Actor");
  actor.SetActive(false);
  auto asset = engine::ParseAnimationController(kController, "actor.json");
  for (int i = 0; i < controllers; ++i) {
    engine::SceneObject& part = eng.CreateObject("Part");
    part.GetTransform().SetParent(&actor.GetTransform(), false);
    part.AddComponent<engine::AnimationController>().SetController(asset);
  }
  // Limbs of four bones side by side, each bone a small box just clear of its neighbours.
  engine::Transform* parent = &actor.GetTransform();
  for (int i = 0; i < bones; ++i) {
    const bool limbStart = i % 4 == 0;
    if (limbStart) parent = &actor.GetTransform();
    engine::SceneObject& bone = eng.CreateObject("Bone");
    bone.GetTransform().SetParent(parent, false);
    bone.GetTransform().SetLocalPosition(
        limbStart ? engine::Vec3(0.5f * static_cast<float>(i / 4), 0.3f, 0)
                  : engine::Vec3(0, 0.3f, 0));
    bone.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3(0.25f));
    bone.AddComponent<engine::Rigidbody>();
    parent = &bone.GetTransform();
  }
  auto& entity = actor.AddComponent<Misc::AnimatedRagdollEntity>();
  actor.SetActive(true);
  return entity;
}

void BM_ActorParameterWrite(benchmark::State& state) {
  app::RegisterAllTypes();
  engine::Engine eng;
  auto& entity = Actor(eng, static_cast<int>(state.range(0)), 0);
  int value = 0;
  for (auto _ : state) entity.SetStateInt("Movement", ++value & 7);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ActorParameterWrite)->Arg(1)->Arg(3);

void BM_ActorRagdollSwitch(benchmark::State& state) {
  app::RegisterAllTypes();
  engine::Engine eng;
  auto& entity = Actor(eng, 2, static_cast<int>(state.range(0)));
  bool ragdoll = false;
  for (auto _ : state) {
    ragdoll = !ragdoll;
    entity.Ragdoll(ragdoll);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ActorRagdollSwitch)->Arg(15)->Arg(60);

}  // namespace
