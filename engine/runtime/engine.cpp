/*
 * Drives the game one frame at a time: Step advances the clock, then runs physics steps, component
 * callbacks, waiting routines and systems in a fixed order, and ends with queued destroys and a
 * requested scene change. Activation or attachment wakes a component, MakeLive queues its first
 * Start, and RunStarts then enters it in the phase lists that RunPhaseList walks. Callbacks may
 * disable or destroy components in mid-loop, so the lists keep null slots until Compact, and the
 * queues hold control blocks that tell whether an object still lives. Routines wait through
 * ScheduleWait and continue through ResumeWaiters.
 */
#include "engine/runtime/engine.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/errors.h"
#include "engine/core/hierarchy_path.h"
#include "engine/core/hierarchy_revision.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/reflect/authoring_rule.h"
#include "engine/reflect/type_registry.h"

namespace engine {
namespace {
// Engines nest: the constructor saves this pointer in previous_ and the destructor restores it, so
// they must be destroyed in the reverse order of their construction.
Engine* current = nullptr;

constexpr int kUpdateList = 0;
constexpr int kLateList = 1;
constexpr int kFixedList = 2;
// Position i here, lists_[i] and a component's phaseSlot_[i] must mean the same phase; the
// kUpdateList, kLateList and kFixedList indices follow this order.
constexpr unsigned kListBits[3] = {kPhaseUpdate, kPhaseLateUpdate, kPhaseFixedUpdate};

// Parents come before their children, so DestroyObjectNow calls OnDisable and OnDestroy from the
// top of the subtree down.
void CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (Transform* child : o.GetTransform().Children()) CollectSubtree(child->GetSceneObject(), out);
}
}  // namespace

Engine::Engine() : scene_(std::make_unique<Scene>("Untitled", -1)) {
  previous_ = current;
  current = this;
  scene_->loaded_ = true;
}

// Objects go first, while systems and clock still exist for their callbacks. Systems are then
// popped last to first; one that fetched another with GetSystem in its constructor was stored
// after it, and so goes before it. Current() still finds this engine until the last line.
Engine::~Engine() {
  shuttingDown_ = true;
  UnloadScene();
  for (auto* list : {&nextFrame_, &endOfFrame_, &scaledTime_, &realTime_, &physicsStep_, &until_})
    list->clear();
  destroyQueue_.clear();
  pendingStart_.clear();
  scene_.reset();
  // Systems go last: components unregister from them while the scene is destroyed.
  while (!systems_.empty()) systems_.pop_back();
  systemIndex_.clear();
  current = previous_;
}

Engine& Engine::Current() {
  if (current == nullptr) throw EngineError("No engine is running");
  return *current;
}

Engine* Engine::TryCurrent() {
  return current;
}

namespace {

// A reference that names nothing throws without knowing whose it is: the message is given the
// object, the component's type and the reference fields it left empty (the likely culprits).
std::string DescribeDeadReference(const Component& component, const std::string& what) {
  const TypeInfo* type = TypeRegistry::Global().FindFor(component);
  std::string text = what + " in " +
                     (type != nullptr ? type->fullName : std::string("a component")) + " on '" +
                     HierarchyPath(component.GetSceneObject()) + "'";
  std::vector<std::string> empty;
  // Climbs from the component's own type through its bases, so inherited reference fields are
  // reported too.
  for (const TypeInfo* t = type; t != nullptr; t = t->Base()) {
    if (!t->fromObject) continue;
    void* self = t->fromObject(const_cast<Component*>(&component));
    if (self == nullptr) continue;
    for (const FieldInfo& field : t->fields) {
      // A codec that yields no value is passed over; only a value that is JSON null counts as an
      // empty reference.
      const std::optional<nlohmann::json> value = field.codec->ToJson(field.access(self));
      if (value && value->is_null()) empty.push_back(field.name);
    }
  }
  // With empty fields target and icon this appends "; reference fields left empty: target, icon".
  for (size_t i = 0; i < empty.size(); ++i)
    text += (i == 0 ? "; reference fields left empty: " : ", ") + empty[i];
  return text;
}

}  // namespace

// Handlers are tried in order, so the dead reference stands first to get its longer message.
// Because nothing is thrown on, one failing component does not keep the callers from serving the
// next.
void Engine::Guard(Component& component, const char* what, const std::function<void()>& call) {
  try {
    call();
  } catch (const DeadReferenceError& e) {
    Log::Error(DescribeDeadReference(component, e.what()), &component);
  } catch (const std::exception& e) {
    Log::Error(std::string(e.what()), &component);
  } catch (...) {
    Log::Error(std::string("Unknown exception in ") + what, &component);
  }
}

// ---- Lifecycle ----------------------------------------------------------------------------

void Engine::OnObjectsActivated(const std::vector<SceneObject*>& objects) {
  // A snapshot, since an Awake may add or destroy components while the loop below runs. The
  // control block is kept beside the raw pointer, which may be used only after IsAlive has passed.
  std::vector<std::pair<Component*, std::shared_ptr<ObjectControl>>> components;
  for (SceneObject* o : objects)
    for (const auto& c : o->Components()) components.emplace_back(c.get(), c->Control());
  // Stable, so equal orders keep the order in which they were collected: orders 5, -10, 5 run as
  // -10, the first 5, the second 5.
  std::stable_sort(components.begin(), components.end(), [](const auto& a, const auto& b) {
    return a.first->GetExecutionOrder() < b.first->GetExecutionOrder();
  });
  for (auto& [c, control] : components) {
    if (!IsAlive(control) || !c->owner_->IsActiveInHierarchy()) continue;
    if (!c->awoken_) {
      // Set before the call, so that an Awake that throws or activates its own object again is not
      // run a second time.
      c->awoken_ = true;
      // The authored content as validation sees it, before the component looks up what is left
      // empty.
      Guard(*c, "the authoring rules", [c = c] { CheckAtWakeUp(*c); });
      Guard(*c, "Awake", [c = c] { c->Awake(); });
    }
    // Tested again because Awake may have destroyed, disabled or deactivated the component, or a
    // nested activation may already have made it live.
    if (IsAlive(control) && c->IsEnabled() && c->owner_->IsActiveInHierarchy() && !c->live_)
      MakeLive(*c);
  }
}

void Engine::OnObjectsDeactivated(const std::vector<SceneObject*>& objects) {
  for (SceneObject* o : objects) {
    for (const auto& c : o->Components()) {
      // OnDisable runs ahead of StopAllRoutines, so a routine started from OnDisable is stopped as
      // well.
      if (c->live_) MakeDormant(*c);
      // A deactivated object's routines end.
      if (auto* b = ComponentCast<Behaviour>(c.get())) b->StopAllRoutines();
    }
  }
}

// A component added on its own wakes at once, outside the execution-order sort, and without the
// CheckAtWakeUp pass that OnObjectsActivated makes.
void Engine::OnComponentAttached(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    Guard(c, "Awake", [&c] { c.Awake(); });
  }
  if (IsAlive(c.Control()) && c.IsEnabled() && c.owner_->IsActiveInHierarchy() && !c.live_)
    MakeLive(c);
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
  if (!b.awoken_) return;  // wakes (and enables) with its object's activation
  if (b.IsEnabled() && !b.live_) {
    MakeLive(b);
  } else if (!b.IsEnabled() && b.live_) {
    // Takes the component out of the phase lists but, unlike deactivation of its object, stops no
    // routines here.
    MakeDormant(b);
  }
}

// Calls no callbacks; it only keeps the phase lists from holding a pointer to a component that is
// gone. An entry in pendingStart_ may stay, because RunStarts checks its control block.
void Engine::OnComponentGone(Component& c) {
  if (c.live_) Unregister(c);
  c.live_ = false;
}

void Engine::MakeLive(Component& c) {
  // Set before OnEnable, so that a component disabling itself there is seen as live and goes
  // through MakeDormant.
  c.live_ = true;
  // A component joins the per-frame lists once it has had its first frame, so the loops need
  // no started check.
  if (c.started_) {
    Register(c);
  } else {
    // Toggling before the first frame can queue a component twice; RunStarts drops the second
    // entry through started_.
    pendingStart_.emplace_back(&c, c.Control());
  }
  Guard(c, "OnEnable", [&c] { c.OnEnable(); });
}

void Engine::MakeDormant(Component& c) {
  c.live_ = false;
  Unregister(c);
  Guard(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Engine::Register(Component& c) {
  for (int i = 0; i < 3; ++i) {
    if ((c.phaseMask_ & kListBits[i]) == 0) continue;
    auto& items = lists_[i].items;
    const int order = c.GetExecutionOrder();
    // An append is enough when the order is not below the last entry's. It is also used while a
    // loop walks the list, whatever the order: an insert would shift entries, and the loop could
    // call one component twice.
    if (items.empty() || items.back() == nullptr || items.back()->GetExecutionOrder() <= order ||
        lists_[i].iterating > 0) {
      c.phaseSlot_[i] = static_cast<int>(items.size());
      items.push_back(&c);
      continue;
    }
    // Keep the list sorted by execution order, stable for equal orders.
    auto it = std::upper_bound(items.begin(), items.end(), order, [](int o, Component* x) {
      return x != nullptr && o < x->GetExecutionOrder();
    });
    // For orders 0, 10, 10, 20 a new 10 gets position 3, behind its equals and before the 20.
    const auto pos = it - items.begin();
    items.insert(it, &c);
    // Only entries from the insertion point on have moved. The new component is among them, so
    // this also sets its own slot.
    for (size_t k = static_cast<size_t>(pos); k < items.size(); ++k)
      if (items[k] != nullptr) items[k]->phaseSlot_[i] = static_cast<int>(k);
  }
}

// The stored slot makes removal free of any search. The entry becomes null instead of being
// erased, so that other components' slots and the index of a running loop stay valid.
void Engine::Unregister(Component& c) {
  for (int i = 0; i < 3; ++i) {
    const int slot = c.phaseSlot_[i];
    if (slot < 0) continue;
    lists_[i].items[static_cast<size_t>(slot)] = nullptr;
    lists_[i].dead++;
    c.phaseSlot_[i] = -1;
  }
}

void Engine::Compact(int index) {
  PhaseList& list = lists_[index];
  // Moving entries under a running loop would make it skip some, so the null slots wait until the
  // outermost loop over this list has ended.
  if (list.dead == 0 || list.iterating > 0) return;
  size_t out = 0;
  for (size_t k = 0; k < list.items.size(); ++k) {
    Component* c = list.items[k];
    if (c == nullptr) continue;
    c->phaseSlot_[index] = static_cast<int>(out);
    // Since out never passes k, no unread entry is overwritten: A, null, B, null becomes A, B with
    // slots 0 and 1.
    list.items[out++] = c;
  }
  list.items.resize(out);
  list.dead = 0;
}

void Engine::RunPhaseList(int index, void (Component::*method)(), const char* what) {
  PhaseList& list = lists_[index];
  list.iterating++;
  // Fixed at the start, so a component registered during the loop gets its first call in the next
  // run of this phase.
  const size_t count = list.items.size();
  Component* const* items = list.items.data();
  for (size_t k = 0; k < count; ++k) {
    // Components live in separate allocations; fetching a few ahead hides most of the misses
    // when thousands of them run per frame.
    if (k + 8 < count && items[k + 8] != nullptr) __builtin_prefetch(items[k + 8]);
    Component* c = list.items[k];
    // Unregistered before its turn, perhaps by a component called earlier in this same loop.
    if (c == nullptr) continue;
    try {
      (c->*method)();
    } catch (const std::exception& e) {
      Log::Error(e.what(), c);
    } catch (...) {
      Log::Error(std::string("Unknown exception in ") + what, c);
    }
  }
  // Must come before Compact, which does nothing while the list counts as being iterated.
  list.iterating--;
  Compact(index);
}

int Engine::UpdateListSize() const {
  // Null slots still take up room in the list: 5 entries with 2 dead give 3.
  return static_cast<int>(lists_[kUpdateList].items.size()) - lists_[kUpdateList].dead;
}

void Engine::RunStarts() {
  if (pendingStart_.empty()) return;
  // Start may make more components live; these collect in the emptied member and start in the next
  // frame.
  auto batch = std::move(pendingStart_);
  pendingStart_.clear();
  for (auto& [c, control] : batch) {
    // A component disabled before its first frame starts once it is enabled again.
    if (!IsAlive(control) || c->started_ || !c->live_) continue;
    // Set before Start, so that a component switched off and on again inside it is registered by
    // MakeLive rather than queued anew.
    c->started_ = true;
    Guard(*c, "Start", [c = c] { c->Start(); });
    // A free slot in all three phases shows that MakeLive has not registered it during Start;
    // registering twice would call it twice per frame. Update follows RunStarts, so the component
    // gets its first Update in this frame.
    if (IsAlive(control) && c->live_ && c->phaseSlot_[0] < 0 && c->phaseSlot_[1] < 0 &&
        c->phaseSlot_[2] < 0)
      Register(*c);
  }
}

// ---- Frame --------------------------------------------------------------------------------

void Engine::RunSystems(Phase phase) {
  // Indexed because a system may create another through GetSystem, which can reallocate the
  // vector; the new one then still runs in this phase.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->RunPhase(phase);
}

void Engine::ResumeWaiters(std::vector<Waiter>& list,
                           const std::function<bool(const Waiter&)>& due) {
  if (list.empty()) return;
  std::vector<Waiter> ready;
  std::vector<Waiter> waiting;
  for (Waiter& w : list) {
    if (!w.resumable->Alive()) continue;
    (due(w) ? ready : waiting).push_back(std::move(w));
  }
  // Stored before anything resumes, so that a routine that waits again is added to this list and
  // is not looked at until the next call.
  list = std::move(waiting);
  for (Waiter& w : ready) {
    // A routine resumed just before may have ended this one.
    if (!w.resumable->Alive()) continue;
    try {
      w.resumable->Resume();
    } catch (const std::exception& e) {
      Log::Error(e.what());
    }
  }
}

void Engine::RunFixedSteps() {
  clock_.fixedAccumulator += clock_.deltaTime;
  // Inside a step deltaTime holds the fixed step length, so the frame's own value is kept and put
  // back after each step.
  const float frameDelta = clock_.deltaTime;
  int steps = 0;
  // A scaled frame of 0.05 s with steps of 0.02 s runs two and carries 0.01 s over. The small
  // tolerance lets a step run when rounding leaves the sum just short of it.
  while (clock_.fixedAccumulator >= clock_.fixedDeltaTime - 1e-7 && steps < 8) {
    clock_.fixedAccumulator -= clock_.fixedDeltaTime;
    clock_.fixedTime += clock_.fixedDeltaTime;
    clock_.inFixedStep = true;
    clock_.deltaTime = clock_.fixedDeltaTime;
    RunSystems(Phase::FixedBegin);
    RunPhaseList(kFixedList, &Component::FixedUpdate, "FixedUpdate");
    RunSystems(Phase::FixedWorld);
    ResumeWaiters(physicsStep_, [](const Waiter&) { return true; });
    clock_.inFixedStep = false;
    clock_.deltaTime = frameDelta;
    ++steps;
  }
  // After a 0.5 s frame with 0.02 s steps, eight steps cover 0.16 s and the remaining 0.34 s is
  // dropped.
  if (steps == 8) clock_.fixedAccumulator = 0;  // do not spiral after a long stall
}

void Engine::Step(float dt) {
  if (dt < 0) dt = 0;
  // Raised before anything runs, so that waits stamped in the previous frame compare as older than
  // this one.
  clock_.frameCount++;
  clock_.realDeltaTime = dt;
  clock_.realTime += dt;
  // With a time scale of 0 scaled waits and physics stand still, while Update, next-frame waits
  // and real-time waits go on.
  clock_.deltaTime = dt * clock_.timeScale;
  clock_.time += clock_.deltaTime;

  // Section timing costs one branch per section unless profiling is on.
  using SteadyClock = std::chrono::steady_clock;
  SteadyClock::time_point mark;
  // Read once, so that switching profiling on in mid-frame cannot measure from a mark that was
  // never taken.
  const bool profiling = profiling_;
  if (profiling) {
    profile_ = FrameProfile{};
    mark = SteadyClock::now();
  }
  // Charges the time since the previous mark to the given section, so it must be called right
  // after that section's work.
  const auto section = [&](FrameSection s) {
    if (!profiling) return;
    const SteadyClock::time_point now = SteadyClock::now();
    profile_.seconds[static_cast<int>(s)] += std::chrono::duration<double>(now - mark).count();
    mark = now;
  };

  RunFixedSteps();
  section(FrameSection::Physics);
  RunSystems(Phase::Input);
  section(FrameSection::Input);
  RunStarts();
  section(FrameSection::Start);
  RunPhaseList(kUpdateList, &Component::Update, "Update");
  section(FrameSection::Update);

  const long long frame = clock_.frameCount;
  const double now = clock_.time, realNow = clock_.realTime;
  // The strict comparison keeps a routine that began to wait in this frame, say in Update, from
  // resuming before the next one.
  ResumeWaiters(nextFrame_, [frame](const Waiter& w) { return w.frame < frame; });
  ResumeWaiters(scaledTime_, [frame, now](const Waiter& w) {
    return w.frame < frame && now >= w.wakeTime - 1e-9;
  });
  ResumeWaiters(realTime_, [frame, realNow](const Waiter& w) {
    return w.frame < frame && realNow >= w.wakeTime - 1e-9;
  });
  ResumeWaiters(until_, [frame](const Waiter& w) { return w.frame < frame && w.predicate(); });
  section(FrameSection::Routines);

  RunSystems(Phase::Tweens);
  section(FrameSection::Tweens);
  RunSystems(Phase::Animation);
  section(FrameSection::Animation);
  RunPhaseList(kLateList, &Component::LateUpdate, "LateUpdate");
  section(FrameSection::LateUpdate);
  RunSystems(Phase::AfterLateUpdate);
  section(FrameSection::AfterLateUpdate);
  RunSystems(Phase::Draw);
  section(FrameSection::Draw);
  // Here the current frame counts too, so a wait begun in Update ends in the same frame. A routine
  // that waits again while being resumed comes back in the next frame.
  ResumeWaiters(endOfFrame_, [frame](const Waiter& w) { return w.frame <= frame; });
  section(FrameSection::EndOfFrame);

  ProcessDestroyQueue();
  section(FrameSection::Destroy);
  if (pendingScene_ >= 0) {
    const int index = pendingScene_;
    // Cleared before loading, so that a LoadScene call from a waking component is kept for the end
    // of the next frame.
    pendingScene_ = -1;
    LoadSceneNow(index);
  }
  section(FrameSection::SceneLoad);
}

void Engine::StepFrames(int frames, float dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::StepSeconds(double seconds, float dt) {
  // Needs a positive dt, as only the advance of real time ends the loop. Whole frames are run: 1 s
  // at 0.3 s takes four and ends at 1.2 s.
  const double end = clock_.realTime + seconds - 1e-9;
  while (clock_.realTime < end) Step(dt);
}

void Engine::ScheduleWait(WaitKind kind, std::shared_ptr<Resumable> waiter, double seconds,
                          std::function<bool()> predicate) {
  // The frame stamp is what the due tests in Step compare with; the wake time stays 0 except for
  // the two timed kinds.
  Waiter w{std::move(waiter), clock_.frameCount, 0, std::move(predicate)};
  switch (kind) {
    case WaitKind::NextFrame:
      nextFrame_.push_back(std::move(w));
      break;
    case WaitKind::EndOfFrame:
      endOfFrame_.push_back(std::move(w));
      break;
    case WaitKind::ScaledTime:
      w.wakeTime = clock_.time + seconds;
      scaledTime_.push_back(std::move(w));
      break;
    case WaitKind::RealTime:
      w.wakeTime = clock_.realTime + seconds;
      realTime_.push_back(std::move(w));
      break;
    case WaitKind::PhysicsStep:
      physicsStep_.push_back(std::move(w));
      break;
    case WaitKind::Until:
      until_.push_back(std::move(w));
      break;
  }
}

// ---- Destruction --------------------------------------------------------------------------

void Engine::Destroy(Object* object) {
  if (object == nullptr || object->IsDestroyPending()) return;
  if (dynamic_cast<Transform*>(object) != nullptr) {
    Log::Error("Destroying a Transform is not allowed; destroy its object instead", object);
    return;
  }
  object->MarkDestroyPending();
  // The control block is queued, not the pointer, because the object may be freed with its parent
  // before its turn comes.
  destroyQueue_.push_back(object->Control());
}

void Engine::DestroyImmediate(Object* object) {
  if (object == nullptr) return;
  if (auto* o = dynamic_cast<SceneObject*>(object)) {
    DestroyObjectNow(*o);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    DestroyComponentNow(*c);
  }
}

void Engine::ProcessDestroyQueue() {
  // Destroy callbacks may queue more destroys; those run in the same pass.
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    // Copied, since a destroy queued from a callback may reallocate the queue.
    std::shared_ptr<ObjectControl> control = destroyQueue_[i];
    if (!IsAlive(control)) continue;
    DestroyImmediate(control->object);
  }
  destroyQueue_.clear();
}

void Engine::DestroyObjectNow(SceneObject& object) {
  std::vector<SceneObject*> subtree;
  CollectSubtree(object, subtree);
  // The whole subtree is marked and disabled before the first OnDestroy, and nothing is freed here
  // until those calls are over, so they can still reach their relatives in the subtree. The mark
  // also makes Destroy ignore these objects from now on.
  for (SceneObject* o : subtree) {
    o->MarkDestroyPending();
    for (const auto& c : o->Components()) {
      if (c->live_) MakeDormant(*c);
      if (auto* b = ComponentCast<Behaviour>(c.get())) b->StopAllRoutines();
    }
  }
  for (SceneObject* o : subtree)
    for (const auto& c : o->Components())
      if (c->awoken_) Guard(*c, "OnDestroy", [c = c.get()] { c->OnDestroy(); });

  Transform& t = object.GetTransform();
  std::unique_ptr<SceneObject> owned;
  if (Transform* parent = t.GetParent()) {
    owned = parent->ReleaseChild(t);
  } else if (Scene* scene = object.GetScene()) {
    // Searched from the back: an unload destroys roots last to first, and objects made late
    // (spawned copies) are the ones most often destroyed, so this stays linear in a scene unload.
    auto& roots = scene->roots_;
    auto it = std::find_if(roots.rbegin(), roots.rend(),
                           [&](const auto& p) { return p.get() == &object; });
    if (it != roots.rend()) {
      // Ownership is taken out before the erase, so the object's destructor runs at the reset
      // below, when the root list is whole again.
      owned = std::move(*it);
      // A reverse iterator's base lies one past its element, hence the extra step: for C in A, B,
      // C this erases index 2.
      roots.erase(std::next(it).base());
      NoteHierarchyChange();
    }
  } else {
    Log::Error("A detached root is owned by its holder and is freed with it", &object);
    return;
  }
  owned.reset();
}

void Engine::DestroyComponentNow(Component& component) {
  SceneObject& owner = component.GetSceneObject();
  if (component.live_) MakeDormant(component);
  if (auto* b = ComponentCast<Behaviour>(&component)) b->StopAllRoutines();
  if (component.awoken_) Guard(component, "OnDestroy", [&component] { component.OnDestroy(); });
  auto& list = owner.components_;
  // Searched only after the callbacks, which may have changed the list.
  auto it =
      std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it != list.end()) {
    list.erase(it);
    NoteHierarchyChange();
  }
}

// ---- Scenes -------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, bool rect) {
  return scene_->CreateObject(std::move(name), rect);
}

int Engine::AddSceneSource(SceneSource source) {
  sources_.push_back(std::move(source));
  return static_cast<int>(sources_.size()) - 1;
}

void Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= SceneCount())
    throw EngineError("No scene with build index " + std::to_string(buildIndex));
  // A later request in the same frame replaces an earlier one.
  pendingScene_ = buildIndex;
}

void Engine::ReloadScene() {
  if (scene_->GetBuildIndex() < 0) throw EngineError("The active scene has no build index");
  pendingScene_ = scene_->GetBuildIndex();
}

void Engine::UnloadScene() {
  if (!scene_) return;
  // Systems are told first, while the scene's objects still exist.
  for (auto& system : systems_) system->OnSceneUnloading(*scene_);
  scene_->unloading_ = true;
  // Roots go last to first, so that objects made later go first.
  while (!scene_->roots_.empty()) DestroyObjectNow(*scene_->roots_.back());
  scene_->loaded_ = false;
  scene_->unloading_ = false;
}

void Engine::LoadSceneNow(int buildIndex) {
  // Checked before UnloadScene, so a bad index leaves the active scene untouched.
  if (buildIndex < 0 || buildIndex >= SceneCount())
    throw EngineError("No scene with build index " + std::to_string(buildIndex));
  const SceneSource& source = sources_[static_cast<size_t>(buildIndex)];
  UnloadScene();
  scene_ = std::make_unique<Scene>(source.name, buildIndex);
  // Build while the scene is not loaded (nothing wakes), then wake everything in one pass so
  // that execution order holds across the whole scene.
  source.build(*scene_);
  scene_->loaded_ = true;
  std::vector<SceneObject*> activated, deactivated;
  for (SceneObject* root : scene_->GetRootObjects())
    root->RefreshActivation(activated, deactivated);
  OnObjectsActivated(activated);
  // By now Awake and OnEnable have run, but Start waits for the next RunStarts.
  for (auto& system : systems_) system->OnSceneLoaded(*scene_);
}

Scene& Engine::LoadSceneFrom(const std::string& name, const std::function<void(Scene&)>& build) {
  // Each call adds to the build list, which gives the scene an index that ReloadScene can use to
  // run the same builder again.
  const int index = AddSceneSource({name, build});
  LoadSceneNow(index);
  return *scene_;
}

void Destroy(Object* object) {
  Engine::Current().Destroy(object);
}

}  // namespace engine
