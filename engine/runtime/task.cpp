/*
 * Settles tasks and runs the code that waits on them. A Task and its TaskSource share one
 * TaskState; Complete marks it done, stores the failure and calls the continuations that Then or a
 * suspended coroutine left there. WhenAll is built from the same pieces, with one callback per
 * input task and a TaskSource for the joint result.
 */
#include "engine/runtime/task.h"

#include <stdexcept>

namespace engine {

void TaskState::Complete(std::exception_ptr failure) {
  if (done) return;
  // Set before the continuations run, so one that calls Then on this task is served at once
  // instead of joining a list that is not run again.
  done = true;
  error = std::move(failure);
  auto pending = std::move(continuations);
  continuations.clear();
  for (auto& continuation : pending) continuation(*this);
}

Task Task::Completed() {
  auto state = std::make_shared<TaskState>();
  state->done = true;
  return Task(std::move(state));
}

Task Task::Failed(std::exception_ptr error) {
  auto state = std::make_shared<TaskState>();
  state->done = true;
  state->error = std::move(error);
  return Task(std::move(state));
}

std::string Task::ErrorMessage() const {
  if (!IsFaulted()) return {};
  try {
    std::rethrow_exception(state_->error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

void Task::Then(std::function<void(const Task&)> callback) const {
  // A Task without a state counts as a success here, although its IsDone() is false.
  if (!state_) {
    callback(Task::Completed());
    return;
  }
  if (state_->done) {
    callback(*this);
    return;
  }
  // The continuation sees the finished state by reference; hand the callback a Task of its own.
  state_->continuations.push_back([callback = std::move(callback)](const TaskState& done) {
    auto copy = std::make_shared<TaskState>();
    copy->done = true;
    copy->error = done.error;
    callback(Task(std::move(copy)));
  });
}

bool TaskSource::SetResult() {
  if (state_->done) return false;
  state_->Complete(nullptr);
  return true;
}

bool TaskSource::SetException(std::exception_ptr error) {
  if (state_->done) return false;
  state_->Complete(std::move(error));
  return true;
}

Task WhenAll(const std::vector<Task>& tasks) {
  struct Join {
    TaskSource source;
    size_t remaining = 0;
    std::vector<std::exception_ptr> errors;
  };
  auto join = std::make_shared<Join>();
  // The full count is set before the loop, because Then calls back at once for tasks already done
  // and would otherwise reach 0 too early.
  join->remaining = tasks.size();
  join->errors.resize(tasks.size());
  Task result = join->source.GetTask();
  if (tasks.empty()) {
    join->source.SetResult();
    return result;
  }
  for (size_t i = 0; i < tasks.size(); ++i) {
    tasks[i].Then([join, i](const Task& done) {
      join->errors[i] = done.Error();
      // With three tasks the count goes 2, 1, 0 and only the last callback goes on. If task 2
      // fails first and task 0 later, the scan by index reports the error of task 0.
      if (--join->remaining > 0) return;
      for (const auto& e : join->errors) {
        if (e) {
          join->source.SetException(e);
          return;
        }
      }
      join->source.SetResult();
    });
  }
  return result;
}

}  // namespace engine
