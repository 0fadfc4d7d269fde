#include "game/scenario/enable_components_step.h"

namespace CustomScenarioSteps {

void EnableComponentsStep::PlayInternal() {
  // A copy: a component's OnEnable or OnDisable may change the list.
  const std::vector<engine::Ref<engine::Behaviour>> switched = targets;
  for (const auto& entry : switched)
    if (engine::Behaviour* component = entry.Get()) component->SetEnabled(enabledValue);
  Done();
}

}  // namespace CustomScenarioSteps
