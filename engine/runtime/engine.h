#pragma once
// Engine: the frame loop, the component lifecycle, the routine scheduler, the loaded scene and
// the engine systems (physics, tweens, animation, UI, ...). One engine is current at a time; the
// static helpers (Time, StartRoutine, Destroy, Instantiate) act on it.
//
// One frame of Step(dt):
//   1. real and scaled time advance
//   2. physics steps at a fixed 0.02 s of scaled time, each: FixedBegin systems (physics-step
//      tweens), FixedUpdate, FixedWorld systems (the physics world step and its contacts),
//      routines waiting for a physics step
//   3. Input systems (pointer input to the UI)
//   4. Start of components that have not started
//   5. Update
//   6. routines waiting for the next frame, for seconds or for a condition
//   7. Tweens systems, 8. Animation systems
//   9. LateUpdate, then AfterLateUpdate systems
//  10. Draw systems (front end only)
//  11. routines waiting for the end of the frame
//  12. deferred destroys, then a requested scene load or reload

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/runtime/frame_profile.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/time.h"

namespace engine {

enum class Phase { FixedBegin, FixedWorld, Input, Tweens, Animation, AfterLateUpdate, Draw };

/// A service that takes part in the frame loop. Systems live as long as their engine and are
/// created on first use through Engine::GetSystem<T>().
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void RunPhase(Phase) {}
  /// Called before the loaded scene's objects are destroyed (scene load or engine shutdown).
  virtual void OnSceneUnloading(Scene&) {}
  /// Called after a new scene has been built and woken.
  virtual void OnSceneLoaded(Scene&) {}
};

/// How a scene of the build list is made: a builder fills the new, empty scene.
struct SceneSource {
  std::string name;
  std::function<void(Scene&)> build;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine; throws EngineError when there is none.
  static Engine& Current();
  static Engine* TryCurrent();

  /// Runs one frame of `dt` real seconds.
  void Step(float dt);
  /// Runs `frames` frames of `dt` each.
  void StepFrames(int frames, float dt = 1.0f / 60.0f);
  /// Runs frames of `dt` until `seconds` of real time have passed.
  void StepSeconds(double seconds, float dt = 1.0f / 60.0f);

  /// Measures the wall-clock time of each section of every frame (off by default).
  void SetProfiling(bool on) { profiling_ = on; }
  bool IsProfiling() const { return profiling_; }
  /// The sections of the latest frame run while profiling was on.
  const FrameProfile& LastFrameProfile() const { return profile_; }

  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }

  // Scenes.
  Scene& GetActiveScene() { return *scene_; }
  /// Appends a scene to the build list and returns its build index.
  int AddSceneSource(SceneSource source);
  int SceneCount() const { return static_cast<int>(sources_.size()); }
  /// Loads the scene of `buildIndex` at the end of this frame, replacing the loaded one.
  void LoadScene(int buildIndex);
  /// Loads the scene of `buildIndex` now (between frames, e.g. at start-up).
  void LoadSceneNow(int buildIndex);
  /// Reloads the active scene at the end of this frame.
  void ReloadScene();
  bool IsSceneLoadPending() const { return pendingScene_ >= 0; }
  /// Runs `build` into a fresh scene now, replacing the loaded one (used by tests and tools).
  Scene& LoadSceneFrom(const std::string& name, const std::function<void(Scene&)>& build);

  // Objects.
  /// Creates an empty active root object in the active scene; it wakes at once.
  SceneObject& CreateObject(std::string name, bool rect = false);
  /// Destroys a scene object (with its children) or a component at the end of the frame.
  void Destroy(Object* object);
  /// Destroys at once, with OnDisable/OnDestroy. For tools and tests.
  void DestroyImmediate(Object* object);

  // Systems.
  template <class S>
  S& GetSystem() {
    auto it = systemIndex_.find(std::type_index(typeid(S)));
    if (it != systemIndex_.end()) return static_cast<S&>(*it->second);
    auto system = std::make_unique<S>(*this);
    S& ref = *system;
    systemIndex_[std::type_index(typeid(S))] = system.get();
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class S>
  S* FindSystem() const {
    auto it = systemIndex_.find(std::type_index(typeid(S)));
    return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
  }

  // Lifecycle plumbing used by SceneObject and Behaviour.
  void OnObjectsActivated(const std::vector<SceneObject*>& objects);
  void OnObjectsDeactivated(const std::vector<SceneObject*>& objects);
  void OnComponentAttached(Component& component);
  void OnBehaviourEnabledChanged(Behaviour& behaviour);
  void OnComponentGone(Component& component);

  // Routine scheduling.
  void ScheduleWait(WaitKind kind, std::shared_ptr<Resumable> waiter, double seconds,
                    std::function<bool()> predicate);

  /// Calls `call` on `component`, logging an exception with its text instead of letting it out.
  static void Guard(Component& component, const char* what, const std::function<void()>& call);

  /// Number of components that take part in the update phase (for tests and benchmarks).
  int UpdateListSize() const;

 private:
  struct PhaseList {
    std::vector<Component*> items;
    int dead = 0;
    int iterating = 0;
  };
  struct Waiter {
    std::shared_ptr<Resumable> resumable;
    long long frame;
    double wakeTime;
    std::function<bool()> predicate;
  };

  void MakeLive(Component& c);
  void MakeDormant(Component& c);
  void Register(Component& c);
  void Unregister(Component& c);
  void RunPhaseList(int index, void (Component::*method)(), const char* what);
  void Compact(int index);
  void RunSystems(Phase phase);
  void RunStarts();
  void ResumeWaiters(std::vector<Waiter>& list, const std::function<bool(const Waiter&)>& due);
  void RunFixedSteps();
  void ProcessDestroyQueue();
  void DestroyObjectNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void UnloadScene();
  void ActivateScene(Scene& scene);

  Clock clock_;
  std::unique_ptr<Scene> scene_;
  std::vector<SceneSource> sources_;
  int pendingScene_ = -1;

  PhaseList lists_[3];
  std::vector<std::pair<Component*, std::shared_ptr<ObjectControl>>> pendingStart_;
  std::vector<std::shared_ptr<ObjectControl>> destroyQueue_;

  std::vector<Waiter> nextFrame_, endOfFrame_, scaledTime_, realTime_, physicsStep_, until_;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
  Engine* previous_ = nullptr;
  bool shuttingDown_ = false;
  bool profiling_ = false;
  FrameProfile profile_;
};

/// Destroys at the end of the frame through the current engine.
void Destroy(Object* object);
template <class T>
void Destroy(const Ref<T>& ref) {
  if (T* p = ref.Get()) Destroy(detail::AsObject(p));
}

/// All live objects of type T in creation order, including those on inactive objects and on
/// objects that belong to no scene (templates).
std::vector<Object*> AllLiveObjects();
template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  for (Object* o : AllLiveObjects())
    if (auto* p = dynamic_cast<T*>(o)) out.push_back(p);
  return out;
}

}  // namespace engine
