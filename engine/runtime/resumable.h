#pragma once
// Resumable: a suspended coroutine waiting for something (a frame, a time, a task). The waiting
// place holds the Resumable; a routine's Resumable reads as dead once its owner stopped it, and a
// task's Resumable owns the suspended frame, destroying it if it is never resumed.

#include <memory>
#include "engine/runtime/coroutine.h"

namespace engine {

class Resumable {
 public:
  virtual ~Resumable() = default;
  virtual bool Alive() const = 0;
  virtual void Resume() = 0;
};

/// Implemented by promise types whose coroutines may co_await the engine's awaitables.
template <class Promise>
concept ResumablePromise = requires(Promise& p, std::coroutine_handle<Promise> h) {
  { p.MakeResumable(h) } -> std::convertible_to<std::shared_ptr<Resumable>>;
};

}  // namespace engine
