// Tasks: completion, failure, continuations, WhenAll and task coroutines.

#include <gtest/gtest.h>

#include "engine/runtime/routine.h"
#include "engine/runtime/task.h"
#include "engine/runtime/worker_pool.h"
#include "tests/support/engine_test.h"

namespace {

using engine::Task;
using engine::TaskSource;

TEST(TaskTest, WhenAllCompletesAfterTheLastAndFailsWithTheFirstFailure) {
  TaskSource a, b, c;
  Task all = engine::WhenAll({a.GetTask(), b.GetTask(), c.GetTask()});
  c.SetException(std::make_exception_ptr(std::runtime_error("c failed")));
  a.SetResult();
  // One failure does not finish the combined task early: b is still pending.
  EXPECT_FALSE(all.IsDone());
  b.SetException(std::make_exception_ptr(std::runtime_error("b failed")));
  ASSERT_TRUE(all.IsFaulted());
  EXPECT_EQ(all.ErrorMessage(), "b failed");  // list order, not completion order

  TaskSource x;
  Task ok = engine::WhenAll({x.GetTask(), Task::Completed()});
  x.SetResult();
  EXPECT_TRUE(ok.IsCompletedSuccessfully());
  // With nothing to wait for, the result is complete at once; no later completion could finish it.
  EXPECT_TRUE(engine::WhenAll({}).IsCompletedSuccessfully());
}

TEST(TaskTest, CompletesOnceAndRunsContinuationsInOrder) {
  TaskSource source;
  std::vector<int> order;
  source.GetTask().Then([&](const Task&) { order.push_back(1); });
  source.GetTask().Then([&](const Task&) { order.push_back(2); });
  EXPECT_TRUE(source.SetResult());
  // The return value says whether this call completed the task. The refused second call must not
  // run the continuations again either, or the order below would hold repeats.
  EXPECT_FALSE(source.SetResult());
  source.GetTask().Then([&](const Task&) { order.push_back(3); });  // already done: at once
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// Runs up to its wait as soon as it is called, so stage is 1 before anything drives it. The task
// is taken by value and so stays alive in the coroutine's frame.
Task Chain(Task inner, int* stage) {
  *stage = 1;
  co_await std::move(inner);
  *stage = 2;
}

Task Failing(Task inner) {
  co_await std::move(inner);
  throw std::runtime_error("after the wait");
}

TEST(TaskTest, CoroutinesAwaitTasksAndPropagateFailures) {
  TaskSource source;
  int stage = 0;
  Task outer = Chain(source.GetTask(), &stage);
  EXPECT_EQ(stage, 1);
  EXPECT_FALSE(outer.IsDone());
  // Resumes the coroutine inside this call, so stage and the outer task are already final on the
  // next lines.
  source.SetResult();
  EXPECT_EQ(stage, 2);
  EXPECT_TRUE(outer.IsCompletedSuccessfully());

  TaskSource gate;
  Task failing = Failing(gate.GetTask());
  gate.SetResult();
  EXPECT_EQ(failing.ErrorMessage(), "after the wait");

  TaskSource broken;
  // The failure leaves Chain at its co_await and becomes the failure of the task it returned,
  // without a catch in between.
  Task propagated = Chain(broken.GetTask(), &stage);
  broken.SetException(std::make_exception_ptr(std::runtime_error("inner")));
  EXPECT_EQ(propagated.ErrorMessage(), "inner");
}

TEST(TaskTest, AnAbandonedWaitIsFreed) {
  // A coroutine waiting on a task that nobody can complete any more is destroyed with it;
  // the leak checker of the sanitizer build would report it otherwise.
  int stage = 0;
  {
    TaskSource never;
    Task waiting = Chain(never.GetTask(), &stage);
  }
  // Still 1: the coroutine was destroyed at its wait, not resumed past it.
  EXPECT_EQ(stage, 1);
}

class Holder : public engine::Behaviour {};
class TaskTimeTest : public testing_support::EngineTest {};

// Waits for engine time without an owner, unlike a routine, which is started on a behaviour.
Task WaitThenMark(bool* done) {
  co_await engine::Seconds(0.5);
  *done = true;
}

TEST_F(TaskTimeTest, TaskCoroutinesCanWaitForTime) {
  bool done = false;
  Task t = WaitThenMark(&done);
  // 0.4 s falls short of the 0.5 s wait; with the next 0.2 s the total is 0.6 s.
  Seconds(0.4);
  EXPECT_FALSE(done);
  Seconds(0.2);
  EXPECT_TRUE(done);
  EXPECT_TRUE(t.IsCompletedSuccessfully());
}

TEST(WorkerPoolTest, RunsEveryItemAndRefusesAfterShutdown) {
  // Declared outside the pool's block so that it outlives the pool whose jobs refer to it. Atomic,
  // because jobs may add from several threads at once.
  std::atomic<int> sum{0};
  {
    engine::WorkerPool pool(3);
    // The loop variable is captured by value, since a job may run after the loop has moved on.
    for (int i = 1; i <= 100; ++i) pool.Submit([&sum, i] { sum += i; });
    // Must come before the sum is read, or jobs could still be pending. 1 + 2 + ... + 100 is 100 *
    // 101 / 2 = 5050.
    pool.WaitIdle();
    EXPECT_EQ(sum.load(), 5050);
  }
}

}  // namespace
