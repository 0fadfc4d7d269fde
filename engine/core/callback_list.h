#pragma once
// CallbackList: an authored list of listeners (level data wires them) plus listeners added by
// code. Each authored entry names a target object or component, a method registered by name
// with the type registry, and an optional constant argument. Invoke calls the authored entries
// in order, then the code listeners in order. An entry whose target is gone is skipped; a method
// that is not registered on the target is logged as an error.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/reflect/method_arg.h"

namespace engine {

struct CallbackEntry {
  Ref<Object> target;
  std::string method;
  MethodArg argument;
};

class CallbackList {
 public:
  std::vector<CallbackEntry> entries;

  /// Adds a listener from code; returns its id for RemoveListener.
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke() const;

  /// A copy takes the authored entries only: listeners added by code belong to the original.
  CallbackList& operator=(const CallbackList& other);
  CallbackList() = default;
  CallbackList(const CallbackList& other) : entries(other.entries) {}
  /// Moving keeps everything, so a list stored in a growing vector keeps its code listeners.
  CallbackList(CallbackList&&) noexcept = default;
  CallbackList& operator=(CallbackList&&) noexcept = default;

 private:
  struct Listener {
    int id;
    std::function<void()> call;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
