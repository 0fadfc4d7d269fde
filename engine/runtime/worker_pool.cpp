/*
 * Runs submitted work on a fixed set of threads. Submit queues an item and wakes one worker; each
 * worker takes items from the front and runs them outside the lock, so items can overlap. The
 * queue, busy_ and stopping_ are touched only under mutex_.
 */
#include "engine/runtime/worker_pool.h"

#include <string>

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace engine {

WorkerPool::WorkerPool(int threads) {
  if (threads < 1) threads = 1;
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::Submit(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) throw EngineError("The worker pool is shutting down");
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

// Must not be called from a work item of the same pool, whose own busy_ count would keep the wait
// from ending.
void WorkerPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

void WorkerPool::WorkerLoop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping and drained
      work = std::move(queue_.front());
      queue_.pop_front();
      // Counted under the same lock as the removal, so WaitIdle cannot see an idle pool while an
      // item is in hand.
      ++busy_;
    }
    try {
      work();
    } catch (const std::exception& e) {
      Log::Error(std::string("Worker item failed: ") + e.what());
    } catch (...) {
      Log::Error("Worker item failed with an unknown error");
    }
    {
      std::lock_guard lock(mutex_);
      --busy_;
      if (queue_.empty() && busy_ == 0) idle_.notify_all();
    }
  }
}

WorkerPool& WorkerPool::Shared() {
  static WorkerPool pool(2);
  return pool;
}

}  // namespace engine
