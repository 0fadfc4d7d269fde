#include "game/scenario/level_completed_step.h"

#include "game/player/player_movement_state.h"

namespace CustomScenarioSteps {

void LevelCompletedStep::Inject(std::shared_ptr<LevelCompletionHandler> levelCompletionSignal,
                                PlayerCharacter* actor) {
  levelCompletionSignal_ = std::move(levelCompletionSignal);
  actor_ = actor;
}

void LevelCompletedStep::PlayInternal() {
  // Without a player (logged by the container) the level still ends.
  if (PlayerCharacter* actor = actor_.Get())
    actor->SetState(kMovementParameter, PlayerMovementState::Idle);
  Fire();
}

void LevelCompletedStep::Fire() {
  // An unbound handler has been logged by the container; there is nobody to tell.
  if (levelCompletionSignal_ != nullptr)
    levelCompletionSignal_->ReportLevelFinished(win, reward, rewardMultiplier, progress);
}

}  // namespace CustomScenarioSteps
