#pragma once
// Task: the completion handle of an asynchronous operation on the main thread. A Task completes
// once, successfully or with a failure (an exception); continuations run synchronously, on the
// thread that completes it, in the order they were added. A Task is either produced by a
// TaskSource (completed by hand, e.g. from a tween's completion hook) or by a coroutine that
// returns Task (it starts at once and may co_await tasks and the routine awaitables).
//
// A coroutine suspended on a task that is never completed and no longer referenced is destroyed
// with it; await tasks by value (co_await SomeTask()) so that the waiting frame does not keep
// the awaited task alive itself.

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/runtime/coroutine.h"

#include "engine/runtime/resumable.h"

namespace engine {

struct TaskState {
  bool done = false;
  std::exception_ptr error;
  std::vector<std::function<void(const TaskState&)>> continuations;

  void Complete(std::exception_ptr failure);
};

class Task {
 public:
  struct promise_type;

  Task() = default;
  explicit Task(std::shared_ptr<TaskState> state) : state_(std::move(state)) {}

  /// A task that has already completed successfully.
  static Task Completed();
  /// A task that has already failed with `error`.
  static Task Failed(std::exception_ptr error);

  bool IsValid() const { return state_ != nullptr; }
  bool IsDone() const { return state_ && state_->done; }
  bool IsFaulted() const { return state_ && state_->done && state_->error != nullptr; }
  bool IsCompletedSuccessfully() const { return IsDone() && !IsFaulted(); }
  std::exception_ptr Error() const { return state_ ? state_->error : nullptr; }
  /// Message of the failure, or an empty text.
  std::string ErrorMessage() const;

  /// Calls `callback` with this task once it has completed (at once if it already has).
  void Then(std::function<void(const Task&)> callback) const;

  const std::shared_ptr<TaskState>& State() const { return state_; }

  // Awaiting.
  struct Awaiter {
    std::shared_ptr<TaskState> state;
    std::exception_ptr error;
    bool await_ready() const noexcept { return !state || state->done; }
    template <ResumablePromise P>
    void await_suspend(std::coroutine_handle<P> handle) {
      std::shared_ptr<Resumable> resumable = handle.promise().MakeResumable(handle);
      std::shared_ptr<TaskState> awaited = std::move(state);
      Awaiter* self = this;
      awaited->continuations.push_back(
          [resumable = std::move(resumable), self](const TaskState& done) mutable {
            if (!resumable->Alive()) return;
            self->error = done.error;
            std::shared_ptr<Resumable> keep = std::move(resumable);
            keep->Resume();
          });
    }
    void await_resume() {
      if (state && state->done) error = state->error;
      if (error) std::rethrow_exception(error);
    }
  };
  Awaiter operator co_await() && { return Awaiter{std::move(state_), nullptr}; }
  Awaiter operator co_await() const& { return Awaiter{state_, nullptr}; }

 private:
  std::shared_ptr<TaskState> state_;
};

/// Completes a Task by hand. Copies share the same task.
class TaskSource {
 public:
  TaskSource() : state_(std::make_shared<TaskState>()) {}
  Task GetTask() const { return Task(state_); }
  /// Completes the task; later calls do nothing. Returns whether this call completed it.
  bool SetResult();
  bool SetException(std::exception_ptr error);
  bool IsDone() const { return state_->done; }

 private:
  std::shared_ptr<TaskState> state_;
};

/// A task that completes when every one of `tasks` has completed; it fails (with the first
/// failure in list order) if any of them failed. An empty list completes at once.
Task WhenAll(const std::vector<Task>& tasks);

// Owns a suspended task frame: resuming hands the frame back to the coroutine; dropping an
// unresumed one destroys the frame.
class TaskFrameResumer : public Resumable {
 public:
  explicit TaskFrameResumer(std::coroutine_handle<> handle) : handle_(handle) {}
  ~TaskFrameResumer() override {
    if (handle_) handle_.destroy();
  }
  bool Alive() const override { return static_cast<bool>(handle_); }
  void Resume() override {
    std::coroutine_handle<> h = handle_;
    handle_ = nullptr;
    if (h) h.resume();
  }

 private:
  std::coroutine_handle<> handle_;
};

struct Task::promise_type {
  std::shared_ptr<TaskState> state = std::make_shared<TaskState>();

  Task get_return_object() { return Task(state); }
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept { return {}; }
  void return_void() { state->Complete(nullptr); }
  void unhandled_exception() { state->Complete(std::current_exception()); }
  std::shared_ptr<Resumable> MakeResumable(std::coroutine_handle<promise_type> h) {
    return std::make_shared<TaskFrameResumer>(h);
  }
};

}  // namespace engine
