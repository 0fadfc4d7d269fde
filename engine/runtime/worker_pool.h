#pragma once
// WorkerPool: a fixed set of worker threads running queued work items in order of submission.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
 public:
  /// Whether this build can start threads at all (a WebAssembly build without threads cannot:
  /// its pools fail to start, and callers run their work on the main thread instead).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr bool kThreadsAvailable = false;
#else
  static constexpr bool kThreadsAvailable = true;
#endif

  /// Starts `threads` workers (at least one).
  explicit WorkerPool(int threads = 2);
  /// Finishes the queued work, then joins the workers.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  /// Queues a work item. Throws EngineError when the pool is shutting down.
  void Submit(std::function<void()> work);
  /// Blocks until every queued item has run.
  void WaitIdle();
  int ThreadCount() const {
    return static_cast<int>(threads_.size());
  }

  /// The process-wide pool (two workers), created on first use.
  static WorkerPool& Shared();

 private:
  void WorkerLoop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  int busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
