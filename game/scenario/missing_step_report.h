#pragma once
// MissingStepReport: how a runner reads the entries of one of its authored step lists. An entry
// that is null (never set, or a reference that could not be resolved) or whose step has been
// destroyed is skipped, and reported once per position as an error naming the list, the
// position and the runner's object; every other entry reads as its step.
//
//   for (size_t i = 0; i < steps.size(); ++i)
//     if (ScenarioStep* step = missing_.Get(steps, i, *this, "steps")) step->StopImmediately();

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace ScenarioEngine {

class MissingStepReport {
 public:
  /// The step at `list[index]`, or null (reported the first time for this position) when the
  /// entry is null or destroyed. `listName` is the authored field of `owner` that holds the list.
  template <class T>
  T* Get(const std::vector<engine::Ref<T>>& list, std::size_t index, const engine::Component& owner,
         const char* listName) {
    T* step = list[index].Get();
    if (step == nullptr) Report(index, owner, listName);
    return step;
  }

 private:
  void Report(std::size_t index, const engine::Component& owner, const char* listName);

  std::vector<bool> reported_;
};

}  // namespace ScenarioEngine
