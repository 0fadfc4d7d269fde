/*
 * Runs authored entries through the type registry by method name, then the code listeners
 * directly, working on copies so that callbacks may edit the list during Invoke.
 */
#include "engine/core/callback_list.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/reflect/type_registry.h"

namespace engine {

int CallbackList::AddListener(std::function<void()> listener) {
  const int id = nextId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void CallbackList::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

CallbackList& CallbackList::operator=(const CallbackList& other) {
  // The destination keeps its own code listeners and id counter.
  if (this != &other) entries = other.entries;
  return *this;
}

void CallbackList::Invoke() const {
  const auto authored = entries;
  for (const CallbackEntry& e : authored) {
    Object* target = e.target.GetObject();
    if (target == nullptr) continue;
    if (!TypeRegistry::Global().InvokeMethod(*target, e.method, e.argument)) {
      Log::Error("Callback method '" + e.method + "' is not registered on " + target->GetName(),
                 target);
    }
  }
  // Copied after the authored calls, so a listener they add still runs in this Invoke.
  const auto listeners = listeners_;
  for (const Listener& l : listeners) l.call();
}

}  // namespace engine
