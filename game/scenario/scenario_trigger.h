#pragma once
// ScenarioTrigger: starts the runners that list it. ManualTrigger fires OnScenarioTriggered.

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace ScenarioEngine {

class ScenarioTrigger : public engine::Behaviour {
 public:
  engine::Event<> OnScenarioTriggered;

  /// Fires OnScenarioTriggered (nothing happens while nobody listens).
  virtual void ManualTrigger();
};

}  // namespace ScenarioEngine
