// Weapon-arm solver: one solve of a 3-bone arm (shoulder, elbow, hand) toward an aim point in
// reach (FABRIK passes), out of reach (straight stretch), and in reach with a pole hint.

#include <benchmark/benchmark.h>

#include <cmath>

#include "app/validation/register_all_types.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "game/player/fast_ik_fabric.h"

namespace {

struct Arm {
  FastIKFabric* solver = nullptr;
  engine::Transform* aim = nullptr;
};

// Body > Upper > Fore (1, 0, 0) > Hand (1, 0, 0), the solver on the hand with ChainLength 2.
Arm MakeArm(engine::Engine& engine, bool pole) {
  engine::Transform& body = engine.CreateObject("Body").GetTransform();
  engine::Transform* parent = &body;
  const char* names[] = {"Upper", "Fore", "Hand"};
  for (int i = 0; i < 3; ++i) {
    engine::Transform& bone = engine.CreateObject(names[i]).GetTransform();
    bone.SetParent(parent, false);
    bone.SetLocalPosition(engine::Vec3(i == 0 ? 0.0f : 1.0f, 0, 0));
    parent = &bone;
  }
  Arm arm;
  arm.solver = &parent->GetSceneObject().AddComponent<FastIKFabric>();
  arm.solver->referenceForward = &body;
  arm.aim = &engine.CreateObject("Aim").GetTransform();
  arm.solver->tweener = arm.aim;
  if (pole) {
    engine::Transform& p = engine.CreateObject("Pole").GetTransform();
    p.SetPosition(engine::Vec3(0, 5, 0));
    arm.solver->Pole = &p;
  }
  arm.solver->Init();
  return arm;
}

// Moves the aim point around a small circle at `radius` from the shoulder, one step per solve,
// so that each solve has real work to do.
void Solve(benchmark::State& state, float radius, bool pole) {
  app::RegisterAllTypes();
  engine::Engine engine;
  Arm arm = MakeArm(engine, pole);
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.01f;
    arm.aim->SetPosition(
        engine::Vec3(radius * std::cos(angle), 0.3f * std::sin(angle * 3.0f), radius * 0.5f));
    arm.solver->LateUpdate();
    benchmark::DoNotOptimize(arm.solver->GetTransform().GetPosition());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_SolveThreeBoneArmInReach(benchmark::State& state) {
  Solve(state, 1.2f, false);
}
BENCHMARK(BM_SolveThreeBoneArmInReach)->Unit(benchmark::kNanosecond);

void BM_SolveThreeBoneArmOutOfReach(benchmark::State& state) {
  Solve(state, 6.0f, false);
}
BENCHMARK(BM_SolveThreeBoneArmOutOfReach)->Unit(benchmark::kNanosecond);

void BM_SolveThreeBoneArmInReachWithPole(benchmark::State& state) {
  Solve(state, 1.2f, true);
}
BENCHMARK(BM_SolveThreeBoneArmInReachWithPole)->Unit(benchmark::kNanosecond);

}  // namespace
