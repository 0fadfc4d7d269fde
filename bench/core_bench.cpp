// Engine core costs: a frame with many moving behaviours, Instantiate, scene loading.

#include <benchmark/benchmark.h>

#include <mutex>

#include "app/validation/register_all_types.h"
#include "engine/assets/asset_library.h"
#include "engine/assets/instantiate.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/engine.h"

namespace {

// Gives every frame one transform read and write per object. Update never touches buddy; it is
// there so that template copies and scene files carry an object reference.
class Mover : public engine::Behaviour {
 public:
  float speed = 1.0f;
  engine::Ref<engine::SceneObject> buddy;
  void Update() override {
    engine::Transform& t = GetTransform();
    // The step is a constant, not the frame time: at speed 1 each Update moves the object 0.016
    // units along z, whatever Step was given.
    t.SetLocalPosition(t.GetLocalPosition() + engine::Vec3(0, 0, speed * 0.016f));
  }
};

// The library may run a benchmark function several times while settling the iteration count, so
// the flag keeps Bench.Mover from being registered again.
void Register() {
  static std::once_flag once;
  std::call_once(once, [] {
    app::RegisterAllTypes();
    auto& reg = engine::TypeRegistry::Global();
    reg.SetModule("Bench");
    // SceneText spells out this type name and both field names, so a rename here must be made
    // there too.
    reg.Component<Mover>("Bench.Mover")
        .Base<engine::Behaviour>()
        .Field("speed", &Mover::speed)
        .Field("buddy", &Mover::buddy);
  });
}

void BM_FrameWithMovingBehaviours(benchmark::State& state) {
  Register();
  engine::Engine engine;
  const auto count = state.range(0);
  for (int64_t i = 0; i < count; ++i) engine.CreateObject("mover").AddComponent<Mover>();
  engine.Step(1.0f / 60.0f);  // first frames: Start calls
  for (auto _ : state) engine.Step(1.0f / 60.0f);
  // Seconds per behaviour per frame (printed with an SI prefix, e.g. 12n = 12 ns).
  state.counters["per_behaviour"] =
      benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithMovingBehaviours)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// Loading an empty scene over one of N objects: the cost of tearing the old scene down.
void BM_UnloadSceneOfObjects(benchmark::State& state) {
  Register();
  engine::Engine engine;
  const auto count = state.range(0);
  for (auto _ : state) {
    // The timed load leaves the scene empty, so each iteration has to refill it first, with the
    // clock stopped.
    state.PauseTiming();
    engine.LoadSceneFrom("full", [count](engine::Scene& scene) {
      for (int64_t i = 0; i < count; ++i) scene.CreateObject("mover").AddComponent<Mover>();
    });
    state.ResumeTiming();
    engine.LoadSceneFrom("empty", [](engine::Scene&) {});
  }
  // kIsRate divides the total by the elapsed time and kInvert flips the result: 1000 objects over
  // 10 iterations in 0.02 s give 2 us per object.
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnloadSceneOfObjects)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The caller owns the whole tree through the returned root. Every fifth part becomes the parent of
// the next five: parts 1 to 5 hang under the root, 6 to 10 under part5, so 50 objects reach ten
// levels below the root.
std::unique_ptr<engine::SceneObject> MakeTemplate(int objects) {
  auto root = engine::SceneObject::CreateDetached("root");
  root->AddComponent<Mover>();
  engine::SceneObject* parent = root.get();
  for (int i = 1; i < objects; ++i) {
    auto child = engine::SceneObject::CreateDetached("part" + std::to_string(i));
    auto& m = child->AddComponent<Mover>();
    m.buddy = root.get();  // an inner reference to remap
    // The move empties child, so the returned reference is what the loop can still use to go a
    // level deeper.
    engine::SceneObject& placed = parent->GetTransform().AdoptChild(std::move(child));
    if (i % 5 == 0) parent = &placed;
  }
  return root;
}

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
  Register();
  engine::Engine engine;
  auto templ = MakeTemplate(50);
  for (auto _ : state) {
    engine::SceneObject& copy = engine::Instantiate(*templ);
    state.PauseTiming();
    // Without this the copies would pile up in the scene as iterations go on.
    engine.DestroyImmediate(&copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);

std::string SceneText(int objects) {
  std::string text = R"({"name": "Big", "objects": [)";
  for (int i = 0; i < objects; ++i) {
    if (i > 0) text += ",";
    // Each object's id matches its name, and every buddy points at o0, the first object, which
    // therefore refers to itself.
    text += R"({"name": "o)" + std::to_string(i) + R"(", "id": "o)" + std::to_string(i) +
            R"(", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
            "components": [{"type": "Bench.Mover", "fields": {"speed": 2.5, "buddy": {"ref": "o0"}}}]})";
  }
  return text + "]}";
}

void BM_Load1000ObjectSceneFile(benchmark::State& state) {
  Register();
  engine::CapturingLogSink quiet;
  engine::Engine engine;
  const std::string text = SceneText(1000);
  auto& library = engine.GetSystem<engine::AssetLibrary>();
  for (auto _ : state) {
    // A fresh scene per iteration keeps loads from adding up; its destruction at the end of the
    // body is timed along with the load.
    engine::Scene scene("bench");
    library.LoadSceneText(text, "big.json", scene);
    benchmark::DoNotOptimize(scene.RootCount());
  }
}
BENCHMARK(BM_Load1000ObjectSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
