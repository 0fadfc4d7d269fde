#pragma once
// Probe: a behaviour that records its lifecycle calls into a shared journal, for order tests.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace testing_support {

/// Journal of "<object>.<call>" lines shared by all probes of a test.
std::vector<std::string>& Journal();

class Probe : public engine::Behaviour {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }

  std::function<void()> onUpdate;

 private:
  void Note(const char* call) { Journal().push_back(GetName() + "." + call); }
};

/// A probe that runs first in every phase.
class EarlyProbe : public Probe {
 public:
  int GetExecutionOrder() const override { return -100; }
};

/// Registers the probes, the shoot-target double and other test-only types once (module
/// "Tests").
void RegisterTestTypes();

}  // namespace testing_support
