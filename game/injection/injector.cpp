#include "game/injection/injector.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/component_cast.h"
#include "engine/core/hierarchy_revision.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/worker_pool.h"
#include "game/injection/base_injector_setup.h"

namespace kantrel {
namespace {

using engine::TypeInfo;
using OperationList = std::vector<const engine::InjectOperation*>;

// Queued asynchronous injections. The main thread numbers them as it queues them; an item may
// run only once the main thread has released its number, and the main thread releases items
// only while it waits for them (Join). So a worker and the main thread are never both running:
// every table and every game object is touched by one thread at a time, with the mutex giving
// the ordering between the two.
struct AsyncQueue {
  std::mutex mutex;
  std::condition_variable changed;
  std::uint64_t queued = 0;    // numbers given out
  std::uint64_t released = 0;  // items with a number up to this may run
  std::uint64_t finished = 0;
  bool cancelled = false;  // process exit: queued items give up without running
  std::function<void(std::function<void()>)> queueOverride;
  std::unique_ptr<engine::WorkerPool> worker;  // one thread: items run one at a time, in order
  // Where threads are unavailable the main thread runs the items itself when it joins them, in
  // order: as the worker would, while the main thread waited for it.
  bool onMainThread = !engine::WorkerPool::kThreadsAvailable;
  std::deque<std::function<void()>> mainThreadItems;
};

// True on the worker while it runs an item (an Inject operation that calls back into the
// container must not wait for itself).
thread_local bool insideAsyncItem = false;

struct State {
  std::unordered_map<std::type_index, engine::BoundValue> dependencyMap;
  std::vector<std::string> assemblies{Injector::kEarlyModule, Injector::kMainModule};
  std::optional<std::vector<const TypeInfo*>> cachedTypes;
  std::optional<std::unordered_map<std::type_index, OperationList>> injMethods;

  // Derived from the caches, built with them: the behaviour types with Inject operations, and
  // for each run-time type met in a scene pass, the indices of those types it is one of.
  std::optional<std::vector<const TypeInfo*>> injectableComponentTypes;
  // Keyed by the type_info's address: a type with two type_info objects only gets two equal
  // entries.
  // By the component's concrete type (Component::TypeIndex); unset entries are not found yet.
  std::vector<std::optional<std::vector<int>>> passMatches;
  // Changes with every binding, so that arguments resolved once can be reused while the
  // bindings stay as they were.
  std::uint64_t bindGeneration = 0;

  std::function<void(const Injector::InjectionRecord&)> observer;

  AsyncQueue async;

  ~State() {
    {
      std::lock_guard lock(async.mutex);
      async.cancelled = true;
    }
    async.changed.notify_all();
    async.worker.reset();  // joins the worker after the queued items gave up
  }
};

State& S() {
  static State state;
  return state;
}

std::vector<std::string> InitialAssemblies() {
  return {Injector::kEarlyModule, Injector::kMainModule};
}

bool HasOperationNamed(const TypeInfo& type, const std::string& name) {
  if (name == Injector::InjectorMethodName) {
    for (const engine::InjectOperation* op : type.AllInjectOperations())
      if (op->name == name) return true;
    return false;
  }
  return type.HasMethod(name);
}

const OperationList* OperationsOf(std::type_index type) {
  auto& map = *S().injMethods;
  auto it = map.find(type);
  return it == map.end() ? nullptr : &it->second;
}

void* SelfOf(const engine::InjectOperation& op, engine::Object& x) {
  void* self = op.declaringType->fromObject ? op.declaringType->fromObject(&x) : nullptr;
  if (self == nullptr)
    throw engine::EngineError("Cannot inject " + x.GetName() + " as " + op.declaringType->fullName +
                              ": it is not one");
  return self;
}

void LogMissing(std::type_index type) {
  engine::Log::Error("No type " + engine::TypeRegistry::Global().NameOf(type) +
                     " in dependency map!");
}

// Resolves every parameter of `op`; returns whether all of them were bound in a form the
// parameter can take. A binding the parameter's form cannot carry (an object bound by pointer
// or handle, asked for as a shared pointer) is no binding for it: the same error, and null.
bool Resolve(const engine::InjectOperation& op, std::vector<engine::BoundValue>& args) {
  args.clear();
  args.reserve(op.params.size());
  bool complete = true;
  const auto& map = S().dependencyMap;
  for (const engine::InjectParam& param : op.params) {
    auto it = map.find(param.type);
    if (it != map.end() && (param.accepts == nullptr || param.accepts(it->second))) {
      args.push_back(it->second);
    } else {
      complete = false;
      LogMissing(param.type);
      args.emplace_back();
    }
  }
  return complete;
}

void Observe(engine::Object& x, const engine::InjectOperation& op, bool complete) {
  const auto& observer = S().observer;
  if (observer) observer(Injector::InjectionRecord{x, op, complete});
}

void InvokeOperations(const OperationList& operations, engine::Object& x) {
  std::vector<engine::BoundValue> args;
  for (const engine::InjectOperation* op : operations) {
    const bool complete = Resolve(*op, args);
    op->invoke(SelfOf(*op, x), args);
    Observe(x, *op, complete);
  }
}

// The arguments of one operation across the components of one type loop: resolved again only
// when a binding changed since (or when one was missing, whose error is logged every time), so
// every component still receives exactly what the current bindings say.
struct ArgumentCache {
  std::vector<engine::BoundValue> args;
  std::uint64_t generation = 0;
  bool valid = false;
};

void InvokeOperationsCached(const OperationList& operations, engine::Object& x,
                            std::vector<ArgumentCache>& caches) {
  const std::uint64_t generation = S().bindGeneration;
  for (size_t i = 0; i < operations.size(); ++i) {
    const engine::InjectOperation& op = *operations[i];
    ArgumentCache& cache = caches[i];
    if (!cache.valid || cache.generation != generation) {
      cache.valid = Resolve(op, cache.args);
      cache.generation = generation;
    }
    op.invoke(SelfOf(op, x), cache.args);
    Observe(x, op, cache.valid);
  }
}

void InjectToCmpUnjoined(std::type_index type, engine::Object& x) {
  if (!S().injMethods) Injector::BuildCache();
  if (const OperationList* operations = OperationsOf(type)) InvokeOperations(*operations, x);
}

// Waits for the queued asynchronous injections unless called from one of them.
void Join() {
  if (insideAsyncItem) return;
  Injector::CompleteAsyncInjections();
}

const std::vector<const TypeInfo*>& InjectableComponentTypes() {
  State& s = S();
  if (!s.injectableComponentTypes)
    s.injectableComponentTypes =
        Injector::GetComponentTypesWithMethodName(Injector::InjectorMethodName);
  return *s.injectableComponentTypes;
}

// Indices (into InjectableComponentTypes) of the types `c` is one of; computed once per
// run-time type, since a dynamic cast depends on nothing else.
const std::vector<int>& MatchesOf(engine::Component& c) {
  State& s = S();
  const auto key = static_cast<size_t>(c.TypeIndex());
  if (key >= s.passMatches.size()) s.passMatches.resize(key + 1);
  if (s.passMatches[key]) return *s.passMatches[key];
  std::vector<int> matches;
  const auto& types = InjectableComponentTypes();
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i]->fromObject && types[i]->fromObject(&c) != nullptr)
      matches.push_back(static_cast<int>(i));
  s.passMatches[key] = std::move(matches);
  return *s.passMatches[key];
}

struct PassEntry {
  engine::Object* component;
  std::shared_ptr<engine::ObjectControl> token;
};

// Appends the components of `object` and its descendants to the lists of the injectable types
// they are one of, from the type at index `first` on (the earlier types have had their turn).
void CollectInjectable(const engine::SceneObject& object, int first,
                       std::vector<std::vector<PassEntry>>& out) {
  for (const auto& c : object.Components()) {
    const std::vector<int>& matches = MatchesOf(*c);
    for (int index : matches)
      if (index >= first) out[static_cast<size_t>(index)].push_back({c.get(), c->Control()});
  }
  for (engine::Transform* child : object.GetTransform().Children())
    CollectInjectable(child->GetSceneObject(), first, out);
}

// The roots of one scene pass. Injections may destroy objects at once, roots among them, so a
// walk after some injection must not reach a root that is gone. Holding a token per root would
// cost two atomic operations per root on every pass; instead the first walk notes each root's
// instance id, and only when some object was freed since the pass began are the roots checked
// against the live objects (a freed root's address may hold a new object by then, which the id
// tells apart).
class PassRoots {
 public:
  explicit PassRoots(const std::vector<engine::SceneObject*>& roots)
      : roots_(roots), freedAtStart_(engine::FreedObjectCount()) {}

  /// Calls `visit` with every root that is still alive, in the pass's order.
  template <class F>
  void ForEachLive(F visit) {
    if (!walked_) {
      // Nothing has run since the pass began: every root is alive.
      walked_ = true;
      ids_.reserve(roots_.size());
      for (engine::SceneObject* root : roots_) {
        ids_.push_back(root != nullptr ? root->GetInstanceId() : 0);
        if (root != nullptr) visit(*root);
      }
      return;
    }
    if (engine::FreedObjectCount() == freedAtStart_) {
      for (engine::SceneObject* root : roots_)
        if (root != nullptr) visit(*root);
      return;
    }
    const std::vector<engine::Object*> all = engine::AllLiveObjects();
    const std::unordered_set<std::uintptr_t> live = Addresses(all);
    for (size_t i = 0; i < roots_.size(); ++i) {
      engine::SceneObject* root = roots_[i];
      // Compared by address before anything is read from the object.
      if (root == nullptr || live.count(reinterpret_cast<std::uintptr_t>(root)) == 0) continue;
      if (root->GetInstanceId() == ids_[i]) visit(*root);
    }
  }

 private:
  // The addresses of live scene objects, as the roots' pointers hold them.
  static std::unordered_set<std::uintptr_t> Addresses(const std::vector<engine::Object*>& all) {
    std::unordered_set<std::uintptr_t> out;
    out.reserve(all.size());
    for (engine::Object* o : all)
      if (auto* so = dynamic_cast<engine::SceneObject*>(o))
        out.insert(reinterpret_cast<std::uintptr_t>(so));
    return out;
  }

  const std::vector<engine::SceneObject*>& roots_;
  std::vector<int> ids_;
  std::uint64_t freedAtStart_;
  bool walked_ = false;
};

void CollectActiveSetups(
    const engine::SceneObject& object,
    std::vector<std::pair<BaseInjectorSetup*, std::shared_ptr<engine::ObjectControl>>>& out) {
  if (!object.IsActiveInHierarchy()) return;
  for (const auto& c : object.Components())
    if (auto* setup = engine::ComponentCast<BaseInjectorSetup>(c.get()))
      out.emplace_back(setup, c->Control());
  for (engine::Transform* child : object.GetTransform().Children())
    CollectActiveSetups(child->GetSceneObject(), out);
}

// Joins the queued injections at the start of every frame (before physics steps and first
// frames), so that an asynchronous injection is done before its component's first frame.
class AsyncInjectionJoin : public engine::EngineSystem {
 public:
  explicit AsyncInjectionJoin(engine::Engine&) {}
  void RunPhase(engine::Phase phase) override {
    if (phase == engine::Phase::FixedBegin || phase == engine::Phase::Input)
      if (Injector::PendingAsyncInjections() > 0) Injector::CompleteAsyncInjections();
  }
};

}  // namespace

// ---- Binding --------------------------------------------------------------------------------

void Injector::BindValue(std::type_index type, engine::BoundValue value) {
  Join();
  State& s = S();
  s.dependencyMap[type] = std::move(value);
  ++s.bindGeneration;
}

void Injector::ThrowInvalidCast(std::type_index from, std::type_index to) {
  const engine::TypeRegistry& reg = engine::TypeRegistry::Global();
  throw InvalidCastError("Unable to cast object of type '" + reg.NameOf(from) + "' to type '" +
                         reg.NameOf(to) + "'.");
}

void Injector::AddAssemblies(const std::vector<std::string>& names) {
  Join();
  // Every scene start names its modules again: a name already listed is not added twice, so the
  // list stays as long as the modules are many, however many scenes a run loads.
  auto& assemblies = S().assemblies;
  for (const std::string& name : names)
    if (std::find(assemblies.begin(), assemblies.end(), name) == assemblies.end())
      assemblies.push_back(name);
}

// ---- Caches ---------------------------------------------------------------------------------

void Injector::BuildCache() {
  State& s = S();
  const engine::TypeRegistry& reg = engine::TypeRegistry::Global();
  if (!s.cachedTypes) {
    std::vector<const TypeInfo*> types;
    for (const std::string& module : reg.Modules()) {
      if (std::find(s.assemblies.begin(), s.assemblies.end(), module) == s.assemblies.end())
        continue;
      for (const TypeInfo* type : reg.TypesOf(module))
        if (type->isPublic && HasOperationNamed(*type, InjectorMethodName)) types.push_back(type);
    }
    s.cachedTypes = std::move(types);
  }
  if (!s.injMethods) {
    std::unordered_map<std::type_index, OperationList> methods;
    for (const TypeInfo* type : *s.cachedTypes) {
      OperationList& list = methods[type->type];
      for (const engine::InjectOperation* op : type->AllInjectOperations())
        if (op->name == InjectorMethodName) list.push_back(op);
    }
    s.injMethods = std::move(methods);
  }
}

std::vector<const TypeInfo*> Injector::GetComponentTypesWithMethodName(const std::string& name) {
  BuildCache();
  std::vector<const TypeInfo*> out;
  for (const TypeInfo* type : *S().cachedTypes)
    if (type->isBehaviour && HasOperationNamed(*type, name)) out.push_back(type);
  return out;
}

// ---- Injection ------------------------------------------------------------------------------

engine::BoundValue Injector::GetDependencyFor(std::type_index type) {
  const auto& map = S().dependencyMap;
  auto it = map.find(type);
  if (it != map.end()) return it->second;
  LogMissing(type);
  return {};
}

void Injector::InjectToCmp(std::type_index type, engine::Object& x) {
  Join();
  InjectToCmpUnjoined(type, x);
}

void Injector::InjectToCmpAsync(std::type_index type, engine::Object& x) {
  AsyncQueue& q = S().async;
  std::uint64_t number = 0;
  {
    std::lock_guard lock(q.mutex);
    number = ++q.queued;
  }
  std::function<void()> item = [type, token = x.Control(), number] {
    AsyncQueue& queue = S().async;
    {
      std::unique_lock lock(queue.mutex);
      queue.changed.wait(lock, [&] { return queue.cancelled || queue.released >= number; });
      if (queue.cancelled) return;
    }
    struct Finish {
      AsyncQueue& queue;
      ~Finish() {
        insideAsyncItem = false;
        {
          std::lock_guard lock(queue.mutex);
          ++queue.finished;
        }
        queue.changed.notify_all();
      }
    } finish{queue};
    insideAsyncItem = true;
    // The main thread is waiting in Join, so the liveness check and the injection cannot race
    // with a destroy.
    if (engine::IsAlive(token)) InjectToCmpUnjoined(type, *token->object);
  };
  try {
    if (q.queueOverride) {
      q.queueOverride(std::move(item));
    } else if (q.onMainThread) {
      std::lock_guard lock(q.mutex);
      q.mainThreadItems.push_back(std::move(item));
    } else {
      if (!q.worker) q.worker = std::make_unique<engine::WorkerPool>(1);
      q.worker->Submit(std::move(item));
    }
  } catch (const std::exception& e) {
    {
      std::lock_guard lock(q.mutex);
      --q.queued;  // this number was the last one given out; nothing will run under it
    }
    engine::Log::Error("Async injection failed! See error bellow.");
    engine::Log::Error(e.what());
    return;
  }
  if (engine::Engine* eng = engine::Engine::TryCurrent()) eng->GetSystem<AsyncInjectionJoin>();
}

void Injector::CompleteAsyncInjections() {
  AsyncQueue& q = S().async;
  std::unique_lock lock(q.mutex);
  if (q.finished >= q.queued) return;
  q.released = q.queued;
  q.changed.notify_all();
  const std::uint64_t target = q.queued;
  while (!q.mainThreadItems.empty()) {
    std::function<void()> item = std::move(q.mainThreadItems.front());
    q.mainThreadItems.pop_front();
    lock.unlock();
    item();
    lock.lock();
  }
  q.changed.wait(lock, [&] { return q.finished >= target; });
}

int Injector::PendingAsyncInjections() {
  AsyncQueue& q = S().async;
  std::lock_guard lock(q.mutex);
  return static_cast<int>(q.queued - q.finished);
}

void Injector::InjectToSceneObject(engine::SceneObject& object, bool async) {
  if (!async) Join();
  // Injections may add components; visit the ones present now, skipping any destroyed meanwhile.
  std::vector<PassEntry> components;
  components.reserve(object.Components().size());
  for (const auto& c : object.Components()) components.push_back({c.get(), c->Control()});
  for (const PassEntry& entry : components) {
    if (!engine::IsAlive(entry.token)) continue;
    const std::type_index type(typeid(*entry.component));
    if (async) {
      InjectToCmpAsync(type, *entry.component);
    } else {
      InjectToCmpUnjoined(type, *entry.component);
    }
  }
}

void Injector::InjectAll(engine::Scene& scene) {
  engine::Log::Info("[kantrel] Starting injection for " + scene.GetName());
  InjectAll(scene.GetRootObjects());
}

void Injector::InjectAll(const std::vector<engine::SceneObject*>& roots) {
  Join();
  // 1-2. Composition roots on active objects build first, so that every binding of the pass is
  // made before its first injection.
  std::vector<std::pair<BaseInjectorSetup*, std::shared_ptr<engine::ObjectControl>>> setups;
  for (engine::SceneObject* root : roots)
    if (root != nullptr) CollectActiveSetups(*root, setups);
  for (auto& [setup, token] : setups)
    if (engine::IsAlive(token)) setup->Setup();

  // 3. Every injectable type in cache order, over every object (inactive ones included), with
  // the loop's type. Each type's components are those under the roots just before its turn, so
  // that a component which an earlier type's Inject added (to any object, or on a child it
  // spawned) is injected when its own type comes. One walk collects the lists of every type
  // still to come; it is repeated only when the hierarchies changed since.
  BuildCache();
  const auto& types = InjectableComponentTypes();
  if (types.empty()) return;
  PassRoots passRoots(roots);
  std::vector<std::vector<PassEntry>> perType(types.size());
  bool collected = false;
  std::uint64_t collectedAt = 0;
  for (size_t i = 0; i < types.size(); ++i) {
    if (!collected || engine::HierarchyRevision() != collectedAt) {
      for (size_t j = i; j < perType.size(); ++j) perType[j].clear();
      collectedAt = engine::HierarchyRevision();
      passRoots.ForEachLive([&](engine::SceneObject& root) {
        CollectInjectable(root, static_cast<int>(i), perType);
      });
      collected = true;
    }
    if (perType[i].empty()) continue;
    const OperationList* operations = OperationsOf(types[i]->type);
    if (operations == nullptr || operations->empty()) continue;
    std::vector<ArgumentCache> caches(operations->size());
    for (const PassEntry& entry : perType[i])
      if (engine::IsAlive(entry.token))
        InvokeOperationsCached(*operations, *entry.component, caches);
  }
}

// ---- Observers and tests ----------------------------------------------------------------------

const std::vector<std::string>& Injector::Assemblies() {
  return S().assemblies;
}

bool Injector::IsCacheBuilt() {
  return S().cachedTypes.has_value() && S().injMethods.has_value();
}

std::vector<const TypeInfo*> Injector::CachedTypes() {
  return S().cachedTypes ? *S().cachedTypes : std::vector<const TypeInfo*>{};
}

bool Injector::IsBound(std::type_index type) {
  return S().dependencyMap.count(type) != 0;
}

void Injector::SetInjectionObserver(std::function<void(const InjectionRecord&)> observer) {
  Join();
  S().observer = std::move(observer);
}

void Injector::ResetForTesting() {
  Join();
  State& s = S();
  s.dependencyMap.clear();
  s.observer = nullptr;
  s.assemblies = InitialAssemblies();
  s.cachedTypes.reset();
  s.injMethods.reset();
  s.injectableComponentTypes.reset();
  s.passMatches.clear();
  std::lock_guard lock(s.async.mutex);
  s.async.queueOverride = nullptr;
  s.async.onMainThread = !engine::WorkerPool::kThreadsAvailable;
}

void Injector::SetAsyncOnMainThreadForTesting(bool onMainThread) {
  Join();
  AsyncQueue& q = S().async;
  std::lock_guard lock(q.mutex);
  q.onMainThread = onMainThread;
}

void Injector::SetAsyncQueueForTesting(std::function<void(std::function<void()>)> queue) {
  AsyncQueue& q = S().async;
  std::lock_guard lock(q.mutex);
  q.queueOverride = std::move(queue);
}

}  // namespace kantrel
