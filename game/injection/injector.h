#pragma once
// Injector: the process-wide dependency container. It holds one instance per type, finds the
// component types that take collaborators through operations named "Inject" (from the type
// registry, once per process), and calls those operations with the bound instances.
//
//   Injector::Bind<LevelCompletionHandler>(std::make_shared<LevelCompletionHandler>());
//   Injector::Bind<ISkinSelector>(shopWindow);          // bound under the interface only
//   Injector::InjectAll(scene);                          // the scene pass
//
// Bindings are looked up by the exact type they were bound under: an object bound as its
// concrete type does not satisfy a parameter declared as one of its bases or interfaces. A
// binding reaches a parameter in any form that can carry it (a raw pointer always; a Ref when
// the object is an engine object; a shared_ptr only when it was bound as one); in a form that
// cannot, the parameter is reported and passed as null, as for a missing binding.
// Every table lives for the process; a scene reload keeps the previous scene's bindings until
// the next composition root binds the same types again (components are held by Ref and read
// as null once destroyed).
//
// Threading: everything runs on the main thread except the asynchronous path, whose work items
// run on the container's own worker thread only while the main thread waits for them (see
// InjectToCmpAsync), so the two never touch the tables or the game at the same time. Where the
// build has no threads (WebAssembly without them) the main thread runs those items itself, in
// the same order, when it would have waited for them.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/type_registry.h"
#include "game/injection/module_names.h"

namespace kantrel {

/// Raised by the two-type Bind when the instance is not of the second type.
class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Injector {
 public:
  /// The name of the injection operation.
  static constexpr const char* InjectorMethodName = "Inject";
  /// The two modules the container scans from process start, in this order.
  static constexpr const char* kEarlyModule = modules::kFirstPass;
  static constexpr const char* kMainModule = modules::kGame;

  // ---- Binding ------------------------------------------------------------------------------

  /// Binds a plain object under `T`, replacing an earlier binding of `T`.
  template <class T>
  static void Bind(std::shared_ptr<T> instance) {
    BindValue(std::type_index(typeid(T)), engine::BoundValue(std::move(instance)));
  }
  /// Binds a component or an interface pointer under `T`. Engine objects are kept as Ref<T>, so
  /// a binding that outlives its object reads as null instead of dangling.
  template <class T>
  static void Bind(T* instance) {
    BindValue(std::type_index(typeid(T)), Wrap(instance));
  }
  template <class T>
  static void Bind(const engine::Ref<T>& instance) {
    BindValue(std::type_index(typeid(T)), engine::BoundValue(instance));
  }
  /// Binds under `T`, then the same instance under `T1`. When the instance is not a `T1`, raises
  /// InvalidCastError after the first binding is made.
  template <class T, class T1>
  static void Bind(std::shared_ptr<T> instance) {
    Bind<T>(instance);
    std::shared_ptr<T1> as = CastTo<T1>(instance);
    if (instance != nullptr && as == nullptr) ThrowInvalidCast(typeid(T), typeid(T1));
    Bind<T1>(std::move(as));
  }
  template <class T, class T1>
  static void Bind(T* instance) {
    Bind<T>(instance);
    T1* as = CastTo<T1>(instance);
    if (instance != nullptr && as == nullptr) ThrowInvalidCast(typeid(T), typeid(T1));
    Bind<T1>(as);
  }

  /// Appends the module names to scan that are not listed yet (every scene start names its
  /// modules again; the list must not grow with the scenes a run loads). Has no effect once the
  /// caches are built.
  static void AddAssemblies(const std::vector<std::string>& names);

  // ---- Injection ----------------------------------------------------------------------------

  /// Injects every component of `object` (not its children) under its own run-time type; with
  /// `async`, each through InjectToCmpAsync.
  static void InjectToSceneObject(engine::SceneObject& object, bool async);
  /// Logs "[kantrel] Starting injection for <scene name>" and runs the scene pass over its roots.
  static void InjectAll(engine::Scene& scene);
  /// The scene pass: builds the active composition roots, then injects every injectable
  /// component (inactive ones included) once per injectable type it is, in cache order. Each
  /// type's components are collected just before its turn, so components that an earlier
  /// type's Inject added are injected too. A failure raised by a BuildSetup or an Inject
  /// operation ends the pass.
  static void InjectAll(const std::vector<engine::SceneObject*>& roots);

  // ---- Building blocks (main thread, or inside an injection) --------------------------------

  /// Builds the type cache and the operation cache if they are absent; once per process.
  static void BuildCache();
  /// Cached behaviour types that have a public operation named `name`, in cache order.
  static std::vector<const engine::TypeInfo*> GetComponentTypesWithMethodName(
      const std::string& name);
  /// The instance bound under exactly `type` (in the form it was bound in); logs "No type {0}
  /// in dependency map!" and returns an empty value when there is none.
  static engine::BoundValue GetDependencyFor(std::type_index type);
  /// Calls every Inject operation of `type` (own and inherited) on `x`; a type without any is
  /// skipped silently. Failures raised by the operations are not caught.
  static void InjectToCmp(std::type_index type, engine::Object& x);
  /// Queues InjectToCmp(type, x) on the container's worker and returns at once. The work item
  /// runs on the worker while the main thread waits for it, at the next join point: the next
  /// Bind, AddAssemblies, synchronous injection or scene pass, the start of the next frame, or
  /// CompleteAsyncInjections. A component destroyed before then is skipped. Failing to queue
  /// logs "Async injection failed! See error bellow." and the failure's message.
  static void InjectToCmpAsync(std::type_index type, engine::Object& x);
  /// Runs every queued asynchronous injection now and waits until they are done (main thread).
  static void CompleteAsyncInjections();
  /// Number of asynchronous injections queued and not yet run.
  static int PendingAsyncInjections();

  // ---- Observers ----------------------------------------------------------------------------

  static const std::vector<std::string>& Assemblies();
  static bool IsCacheBuilt();
  /// The type cache (empty before it is built).
  static std::vector<const engine::TypeInfo*> CachedTypes();
  static bool IsBound(std::type_index type);

  /// One Inject operation the container has just invoked on a component.
  struct InjectionRecord {
    engine::Object& component;
    const engine::InjectOperation& operation;
    /// Every parameter was bound, in a form it takes (no null was passed for a missing one).
    bool complete;
  };
  /// Called after every Inject operation the container invokes (scene passes, wake-up and
  /// asynchronous injections alike), on the thread that ran it; null removes it. For tools and
  /// tests that check a scene's wiring: the game sets none.
  static void SetInjectionObserver(std::function<void(const InjectionRecord&)> observer);

  // ---- Tests --------------------------------------------------------------------------------

  /// Returns the container to its process-start state: no bindings, the two initial module
  /// names, no caches, no queued work. For tests only; the game never resets the container.
  static void ResetForTesting();
  /// Replaces the way work items are queued (null restores the worker). For tests of queueing
  /// failures: the replacement must throw, or hand the item to a thread that runs it (never
  /// inline: an item waits for the main thread to release it).
  static void SetAsyncQueueForTesting(std::function<void(std::function<void()>)> queue);
  /// Runs queued items on the main thread when it joins them, as builds without threads do
  /// (false: on the worker, as builds with threads do). Reset by ResetForTesting.
  static void SetAsyncOnMainThreadForTesting(bool onMainThread);

 private:
  static void BindValue(std::type_index type, engine::BoundValue value);
  [[noreturn]] static void ThrowInvalidCast(std::type_index from, std::type_index to);

  template <class T>
  static engine::BoundValue Wrap(T* instance) {
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      return engine::BoundValue(engine::Ref<T>(instance));
    } else if constexpr (std::is_polymorphic_v<T>) {
      if (instance != nullptr && dynamic_cast<engine::Object*>(instance) != nullptr)
        return engine::BoundValue(engine::Ref<T>(instance));
      return engine::BoundValue(instance);
    } else {
      return engine::BoundValue(instance);
    }
  }
  template <class T1, class T>
  static std::shared_ptr<T1> CastTo(const std::shared_ptr<T>& p) {
    if constexpr (std::is_convertible_v<T*, T1*>) {
      return p;
    } else {
      return std::dynamic_pointer_cast<T1>(p);
    }
  }
  template <class T1, class T>
  static T1* CastTo(T* p) {
    if constexpr (std::is_convertible_v<T*, T1*>) {
      return p;
    } else {
      return dynamic_cast<T1*>(p);
    }
  }
};

}  // namespace kantrel
