/*
 * Drives a routine through a shared state that owns its coroutine frame. Starting resumes the body
 * to its first wait, which passes the state to the current engine's scheduler for a later resume.
 * Finishing and stopping both destroy the frame, while handles watch the state weakly.
 */
#include "engine/runtime/routine.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"

namespace engine {

void RoutineState::Resume() {
  if (!handle || finished) return;
  running = true;
  handle.resume();
  running = false;
  if (handle.done() || stopRequested) {
    finished = true;
    // Cleared before the destroy because destructors of the body's locals may stop this routine
    // again; they then find no handle and cannot free the frame twice.
    std::coroutine_handle<> h = handle;
    handle = nullptr;
    h.destroy();
  }
}

void RoutineState::Destroy() {
  if (running) {
    // Stopped from inside its own body: the frame goes once the body suspends.
    stopRequested = true;
    return;
  }
  finished = true;
  if (handle) {
    std::coroutine_handle<> h = handle;
    handle = nullptr;
    h.destroy();
  }
}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown to reach its text. Once logged, the coroutine goes on to its final suspend, so
    // Resume sees done() and frees the frame.
    throw;
  } catch (const std::exception& e) {
    Log::Error(e.what(), state != nullptr ? state->owner : nullptr);
  } catch (...) {
    Log::Error("Unknown exception in a routine", state != nullptr ? state->owner : nullptr);
  }
}

Routine::~Routine() = default;

bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && s->Alive();
}

void RoutineHandle::Stop() {
  if (auto s = state_.lock()) s->Destroy();
}

RoutineHandle StartRoutine(Behaviour& owner, Routine routine) {
  std::shared_ptr<RoutineState> state = routine.Release();
  if (!state) return {};
  if (!owner.GetSceneObject().IsActiveInHierarchy()) {
    Log::Warning(
        "Routine could not be started because the object '" + owner.GetName() + "' is inactive",
        &owner);
    return {};
  }
  state->owner = &owner;
  std::erase_if(owner.routines_, [](const auto& r) { return !r->Alive(); });
  owner.routines_.push_back(state);
  RoutineHandle handle(state);
  // A body that never waits finishes inside this call, so the returned handle already reads as not
  // running.
  state->Resume();
  return handle;
}

void StopRoutine(RoutineHandle& handle) {
  handle.Stop();
}

void ScheduleWait(WaitKind kind, std::shared_ptr<Resumable> waiter, double seconds,
                  std::function<bool()> predicate) {
  Engine::Current().ScheduleWait(kind, std::move(waiter), seconds, std::move(predicate));
}

}  // namespace engine
