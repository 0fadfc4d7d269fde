// The dependency container's scene pass: components with two collaborators each, after the
// process's first pass (caches built), and the first pass itself with the type scan.

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>

#include "app/validation/register_all_types.h"
#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"
#include "engine/runtime/engine.h"
#include "game/injection/injector.h"

namespace {

constexpr const char* kModule = "Bench.Injection";

class Catalogue {
 public:
  int levels = 10;
};

class Rig : public engine::Behaviour {};

// The two parameters cover both ways of binding: the catalogue arrives with shared ownership, the
// rig as a plain pointer to a component that its scene object keeps. A repeated call just
// overwrites both fields, so the same receivers can be injected pass after pass.
class Receiver : public engine::Behaviour {
 public:
  std::shared_ptr<Catalogue> catalogue;
  Rig* rig = nullptr;
  void Inject(std::shared_ptr<Catalogue> c, Rig* r) {
    catalogue = std::move(c);
    rig = r;
  }
};

class Quiet : public engine::LogSink {
 public:
  void Write(const engine::LogEntry&) override {}
};

// Both benchmarks call this, and the library may enter a benchmark function several times while it
// settles on an iteration count, so the once flag keeps the types from being registered again.
void Register() {
  static std::once_flag once;
  std::call_once(once, [] {
    app::RegisterAllTypes();
    auto& reg = engine::TypeRegistry::Global();
    reg.SetModule(kModule);
    reg.Class<Catalogue>("Bench.Catalogue");
    reg.Component<Rig>("Bench.Rig").Base<engine::Behaviour>();
    reg.Component<Receiver>("Bench.Receiver").Base<engine::Behaviour>().Inject(&Receiver::Inject);
  });
}

// A scene of `count` objects with one receiver each, and the two bindings.
void BuildScene(engine::Engine& engine, int64_t count) {
  // The rig is bound by address, so that binding is good only while the engine holding it lives.
  auto& rig = engine.CreateObject("rig").AddComponent<Rig>();
  kantrel::Injector::Bind<Catalogue>(std::make_shared<Catalogue>());
  kantrel::Injector::Bind<Rig>(&rig);
  for (int64_t i = 0; i < count; ++i) engine.CreateObject("receiver").AddComponent<Receiver>();
}

void PerComponent(benchmark::State& state, int64_t count) {
  // Rate plus invert gives seconds per receiver: 1,000 receivers over 50 passes taking 0.1 s in
  // all give 0.1 / 50,000 = 2 µs.
  state.counters["per_component"] =
      benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ScenePassAfterTheFirst(benchmark::State& state) {
  Register();
  Quiet quiet;
  engine::Log::AddSink(&quiet);
  kantrel::Injector::ResetForTesting();
  kantrel::Injector::AddAssemblies({kModule});
  {
    // The inner scope destroys the engine while the sink is still registered; the sink is a local,
    // so it must be removed before the function returns.
    engine::Engine engine;
    BuildScene(engine, state.range(0));
    // Runs outside the timed loop, so its one-time cost stays out of the result.
    kantrel::Injector::InjectAll(engine.GetActiveScene());  // the process's first pass
    for (auto _ : state) kantrel::Injector::InjectAll(engine.GetActiveScene());
    PerComponent(state, state.range(0));
  }
  engine::Log::RemoveSink(&quiet);
}
BENCHMARK(BM_ScenePassAfterTheFirst)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FirstScenePassOfTheProcess(benchmark::State& state) {
  Register();
  Quiet quiet;
  engine::Log::AddSink(&quiet);
  {
    engine::Engine engine;
    kantrel::Injector::ResetForTesting();
    BuildScene(engine, state.range(0));
    for (auto _ : state) {
      state.PauseTiming();
      kantrel::Injector::ResetForTesting();  // back to a process without caches
      kantrel::Injector::AddAssemblies({kModule});
      // A count of 0 binds a new rig and catalogue but adds no receivers, so each timed pass meets
      // those made before the loop.
      BuildScene(engine, 0);
      state.ResumeTiming();
      kantrel::Injector::InjectAll(engine.GetActiveScene());
    }
    PerComponent(state, state.range(0));
  }
  engine::Log::RemoveSink(&quiet);
}
BENCHMARK(BM_FirstScenePassOfTheProcess)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
