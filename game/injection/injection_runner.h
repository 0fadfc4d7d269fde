#pragma once
// InjectionRunner: starts the scene pass at wake-up. It wakes before every other component of
// its scene, so that components reading injected fields in their own wake-up find them set.

#include <limits>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace kantrel {

class InjectionRunner : public engine::Behaviour {
 public:
  /// Wakes (and runs every phase) before components of any other type.
  static constexpr int kExecutionOrder = std::numeric_limits<int>::min() / 2;

  /// Authored: further modules to scan for injectable types (the framework's modules). They
  /// matter only before the container's first scan of the process.
  std::vector<std::string> assemblyNames;

  int GetExecutionOrder() const override { return kExecutionOrder; }
  void Awake() override;

  /// Adds the runner's modules to the container, then runs the pass over the runner's scene.
  void Run();
  /// Appends every registered module whose name contains "Velmora", in registry order.
  void AddAllOurs();
};

}  // namespace kantrel
