#include "game/scenario/composite_scenario_step.h"

#include <memory>

namespace CustomScenarioSteps {

using ScenarioEngine::ScenarioStep;

void CompositeScenarioStep::PlayInternal() {
  playingCount = static_cast<int>(steps.size());
  targetsPlayed = 0;
  breakSubs_.clear();
  // The handlers hold the composite weakly: a child that ends after the composite is gone
  // reaches nothing.
  const engine::Ref<CompositeScenarioStep> self(this);
  for (const auto& childRef : steps) {
    ScenarioStep* child = &*childRef;
    auto endSub = std::make_shared<engine::Subscription>();
    *endSub = child->End.Subscribe([self, child, endSub] {
      if (CompositeScenarioStep* composite = self.Get()) composite->StepEnd(child, *endSub);
    });
    const engine::Subscription breakSub = child->Break.Subscribe([self, child] {
      if (CompositeScenarioStep* composite = self.Get()) composite->StepBreak(child);
    });
    breakSubs_.emplace_back(childRef, breakSub);
    child->Play({});
  }
}

void CompositeScenarioStep::StepEnd(ScenarioStep* child, engine::Subscription self) {
  child->End.Unsubscribe(self);
  --playingCount;
  ++targetsPlayed;
  if (playingCount == 0 && targetsPlayed == static_cast<int>(steps.size())) Done();
}

void CompositeScenarioStep::StepBreak(ScenarioStep* child) {
  const auto subscriptions = std::move(breakSubs_);
  breakSubs_.clear();
  for (const auto& [sibling, subscription] : subscriptions)
    if (ScenarioStep* s = sibling.Get()) s->Break.Unsubscribe(subscription);
  for (const auto& sibling : steps)
    if (&*sibling != child) sibling->StopImmediately();
  playingCount = 0;
  targetsPlayed = static_cast<int>(steps.size());
}

void CompositeScenarioStep::StopImmediatelyInternal() {
  for (const auto& child : steps) child->StopImmediately();
}

void CompositeScenarioStep::OnAbortRequest(bool) {
  StopImmediatelyInternal();
}

}  // namespace CustomScenarioSteps
