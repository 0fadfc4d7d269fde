// Ammunition costs: a frame with many pieces in flight at once. The in-flight cases keep every
// piece flying for the whole measurement (plain pieces only time their hit, plasma bolts move
// their transform every frame); the stream spawns copies of a template every frame, each landing
// on a target 50 frames later, so that about as many pieces are in flight while spawning,
// triggering and destroying go on. The per_piece counter is the time one piece in flight costs
// in one frame (printed with an SI prefix: 20n = 20 ns).

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <vector>

#include "app/validation/register_all_types.h"
#include "engine/assets/instantiate.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "game/weapons/generic_ammo.h"
#include "game/weapons/plasma_ammo.h"
#include "game/weapons/shoot_target.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Register() {
  static std::once_flag once;
  std::call_once(once, [] { app::RegisterAllTypes(); });
}

void Report(benchmark::State& state, int64_t pieces) {
  state.counters["per_piece"] =
      benchmark::Counter(static_cast<double>(pieces) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// A target that accepts every hit, as an enemy's body part does.
class Dummy : public engine::Behaviour, public IShootTarget {
 public:
  int hits = 0;
  bool EmitHitMarker() const override { return true; }
  bool Enabled() const override { return IsEnabled(); }
  void SetEnabled(bool enabled) override { Behaviour::SetEnabled(enabled); }
  engine::Transform* Target() const override { return &GetTransform(); }
  engine::Event<Weapon::WeaponHit>& OnTriggered() override { return triggered_; }
  void Trigger(Weapon::WeaponHit hit) override {
    ++hits;
    triggered_.Raise(hit);
  }

 private:
  engine::Event<Weapon::WeaponHit> triggered_;
};

Dummy& MakeTarget(engine::Engine& engine, const engine::Vec3& position) {
  engine::SceneObject& object = engine.CreateObject("Target");
  object.GetTransform().SetPosition(position);
  return object.AddComponent<Dummy>();
}

template <class T>
void PiecesInFlight(benchmark::State& state) {
  Register();
  engine::Engine engine;
  const auto count = state.range(0);
  Dummy& target = MakeTarget(engine, {0, 0, 1000});
  for (int64_t i = 0; i < count; ++i) {
    engine::SceneObject& object = engine.CreateObject("Piece");
    auto& piece = object.AddComponent<T>();
    piece.flySpeed = 0.001f;  // a million seconds to go: the piece flies all along
    piece.Shot(engine::Vec3(static_cast<float>(i % 100), 0, 0), target);
  }
  engine.Step(kFrame);
  for (auto _ : state) engine.Step(kFrame);
  if (target.hits != 0) state.SkipWithError("a piece landed during the measurement");
  Report(state, count);
}

void BM_PlainAmmoInFlight(benchmark::State& state) {
  PiecesInFlight<Weapon::Ammo::GenericAmmo>(state);
}
BENCHMARK(BM_PlainAmmoInFlight)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PlasmaBoltsInFlight(benchmark::State& state) {
  PiecesInFlight<Weapon::Ammo::PlasmaAmmo>(state);
}
BENCHMARK(BM_PlasmaBoltsInFlight)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PlasmaStream(benchmark::State& state) {
  Register();
  engine::Engine engine;
  constexpr int kFlightFrames = 50;
  const auto inFlight = state.range(0);
  const auto perFrame = inFlight / kFlightFrames;
  auto templ = engine::SceneObject::CreateDetached("Plasma Bolt");
  auto& bolt = templ->AddComponent<Weapon::Ammo::PlasmaAmmo>();
  bolt.flySpeed = 10.0f / (kFlightFrames * kFrame);  // 10 units in 50 frames
  Dummy& target = MakeTarget(engine, {0, 0, 10});
  const auto fire = [&] {
    for (int64_t i = 0; i < perFrame; ++i) {
      const engine::Vec3 from(0.01f * static_cast<float>(i), 0, 0);
      auto& copy = engine::Instantiate(bolt, from, engine::Quat(1, 0, 0, 0));
      copy.Shot(from, target);
    }
    engine.Step(kFrame);
  };
  for (int i = 0; i < 2 * kFlightFrames; ++i) fire();  // reach the steady state
  for (auto _ : state) fire();
  benchmark::DoNotOptimize(target.hits);
  Report(state, inFlight);
}
BENCHMARK(BM_PlasmaStream)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
