#pragma once
// Routines: timed behaviour written as C++20 coroutines that return Routine.
//
//   Routine Blink(Light* light) {
//     while (true) { light->Toggle(); co_await Seconds(0.5f); }
//   }
//   StartRoutine(*this, Blink(light));   // runs at once up to its first co_await
//
// A routine belongs to a Behaviour. It ends when its body returns, when it is stopped, or when
// its owner is destroyed or its object deactivated; the scheduler never resumes a routine whose
// owner is gone. Awaitables (usable in Routine and Task coroutines):
//   NextFrame()      resumes in the next frame, after the updates
//   EndOfFrame()     resumes at the end of this frame
//   Seconds(t)       scaled time; RealSeconds(t): real time
//   PhysicsStep()    after the next physics step
//   Until(pred)      checked every frame after the updates, resumes once pred() is true
//   any Task         resumes when it completes (rethrows its failure)

#include <exception>
#include <functional>
#include <memory>
#include "engine/runtime/coroutine.h"

#include "engine/runtime/resumable.h"
#include "engine/runtime/task.h"

namespace engine {

class Behaviour;

/// The shared state of one running routine.
struct RoutineState : Resumable, std::enable_shared_from_this<RoutineState> {
  std::coroutine_handle<> handle;
  Behaviour* owner = nullptr;
  bool finished = false;
  bool running = false;
  bool stopRequested = false;

  ~RoutineState() override { Destroy(); }
  bool Alive() const override { return !finished && handle; }
  void Resume() override;
  /// Stops the routine at once, destroying its frame.
  void Destroy();
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;  // the frame is owned by its state, never the reverse
    Routine get_return_object() {
      auto shared = std::make_shared<RoutineState>();
      shared->handle = std::coroutine_handle<promise_type>::from_promise(*this);
      state = shared.get();
      return Routine(std::move(shared));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    std::shared_ptr<Resumable> MakeResumable(std::coroutine_handle<promise_type>) {
      return state->shared_from_this();
    }
  };

  Routine() = default;
  explicit Routine(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
  Routine(Routine&&) = default;
  Routine& operator=(Routine&&) = default;
  ~Routine();

  std::shared_ptr<RoutineState> Release() { return std::move(state_); }

 private:
  std::shared_ptr<RoutineState> state_;  // until started
};

/// A started routine; empty handles are allowed. Stopping a finished routine does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state_(std::move(state)) {}
  bool IsRunning() const;
  void Stop();
  explicit operator bool() const { return IsRunning(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

/// Starts `routine` on `owner`: it runs at once up to its first suspension. A routine started on
/// a behaviour whose object is not active in a scene is not run (a warning is logged).
RoutineHandle StartRoutine(Behaviour& owner, Routine routine);
void StopRoutine(RoutineHandle& handle);

enum class WaitKind { NextFrame, EndOfFrame, ScaledTime, RealTime, PhysicsStep, Until };

/// Registers a suspended coroutine with the running engine's scheduler.
void ScheduleWait(WaitKind kind, std::shared_ptr<Resumable> waiter, double seconds = 0,
                  std::function<bool()> predicate = {});

struct WaitAwaitable {
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> predicate;
  bool await_ready() const { return kind == WaitKind::Until && predicate && predicate(); }
  template <ResumablePromise P>
  void await_suspend(std::coroutine_handle<P> handle) {
    ScheduleWait(kind, handle.promise().MakeResumable(handle), seconds, std::move(predicate));
  }
  void await_resume() const noexcept {}
};

inline WaitAwaitable NextFrame() {
  return {WaitKind::NextFrame, 0, {}};
}
inline WaitAwaitable EndOfFrame() {
  return {WaitKind::EndOfFrame, 0, {}};
}
inline WaitAwaitable Seconds(double t) {
  return {WaitKind::ScaledTime, t, {}};
}
inline WaitAwaitable RealSeconds(double t) {
  return {WaitKind::RealTime, t, {}};
}
inline WaitAwaitable PhysicsStep() {
  return {WaitKind::PhysicsStep, 0, {}};
}
inline WaitAwaitable Until(std::function<bool()> predicate) {
  return {WaitKind::Until, 0, std::move(predicate)};
}

}  // namespace engine
