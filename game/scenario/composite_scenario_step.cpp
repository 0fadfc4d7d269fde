/*
 * Starts the live children and counts their End events down to Done. PlayInternal sets the
 * counters, then subscribes to each child before playing it; StepEnd and StepBreak do the rest as
 * the events arrive. After a break the counters hold values with which a late End cannot complete
 * the composite, until the next play resets them.
 */
#include "game/scenario/composite_scenario_step.h"

#include <memory>

namespace CustomScenarioSteps {

using ScenarioEngine::ScenarioStep;

void CompositeScenarioStep::PlayInternal() {
  std::vector<ScenarioStep*> children;
  children.reserve(steps.size());
  for (size_t i = 0; i < steps.size(); ++i)
    if (ScenarioStep* child = missing_.Get(steps, i, *this, "steps")) children.push_back(child);
  // Counted before any child plays, as one may end inside its own Play: with two instant children
  // the first leaves 1 playing and 1 played, the second 0 and 2, which completes.
  childrenInPlay_ = static_cast<int>(children.size());
  playingCount = childrenInPlay_;
  targetsPlayed = 0;
  breakSubs_.clear();
  // The handlers hold the composite weakly: a child that ends after the composite is gone
  // reaches nothing.
  const engine::Ref<CompositeScenarioStep> self(this);
  for (ScenarioStep* child : children) {
    const engine::Ref<ScenarioStep> childRef(child);
    // The handler needs its own subscription, known only after Subscribe returns, so it reads it
    // from this shared holder.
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
  if (playingCount == 0 && targetsPlayed == childrenInPlay_) Done();
}

void CompositeScenarioStep::StepBreak(ScenarioStep* child) {
  const auto subscriptions = std::move(breakSubs_);
  breakSubs_.clear();
  for (const auto& [sibling, subscription] : subscriptions)
    if (ScenarioStep* s = sibling.Get()) s->Break.Unsubscribe(subscription);
  for (size_t i = 0; i < steps.size(); ++i) {
    ScenarioStep* sibling = missing_.Get(steps, i, *this, "steps");
    if (sibling != nullptr && sibling != child) sibling->StopImmediately();
  }
  // An End arriving after this makes the count -1, so StepEnd's test for 0 fails.
  playingCount = 0;
  targetsPlayed = childrenInPlay_;
}

void CompositeScenarioStep::StopImmediatelyInternal() {
  for (size_t i = 0; i < steps.size(); ++i)
    if (ScenarioStep* child = missing_.Get(steps, i, *this, "steps")) child->StopImmediately();
}

void CompositeScenarioStep::OnAbortRequest(bool) {
  StopImmediatelyInternal();
}

}  // namespace CustomScenarioSteps
