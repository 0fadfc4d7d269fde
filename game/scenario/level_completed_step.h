#pragma once
// LevelCompletedStep: ends the level from inside its scenario. Playing it makes the player stand
// ("Movement" Idle) and reports the authored result to the level completion handler, which
// brings up the end screen and makes every abortable step stop. It never completes: a sequence
// that reaches it stays there. Each play or Fire reports again.

#include <cstdint>
#include <memory>

#include "engine/core/ref.h"
#include "game/level_flow/level_completion_handler.h"
#include "game/player/player_character.h"
#include "game/scenario/scenario_step.h"

namespace CustomScenarioSteps {

class LevelCompletedStep : public ScenarioEngine::ScenarioStep {
 public:
  // ---- authored -----------------------------------------------------------------------------
  bool win = false;
  /// The base reward shown on the win screen.
  std::int32_t reward = 100;
  std::int32_t rewardMultiplier = 100;
  /// How far through the level the player got, 0..1.
  float progress = 0.0f;

  void Inject(std::shared_ptr<LevelCompletionHandler> levelCompletionSignal,
              PlayerCharacter* actor);

  /// Reports the authored result (without touching the player), for authored callbacks.
  void Fire();

  const std::shared_ptr<LevelCompletionHandler>& LevelCompletionSignal() const {
    return levelCompletionSignal_;
  }
  PlayerCharacter* Actor() const { return actor_.Get(); }

 protected:
  void PlayInternal() override;
  void StopImmediatelyInternal() override {}

 private:
  std::shared_ptr<LevelCompletionHandler> levelCompletionSignal_;
  engine::Ref<PlayerCharacter> actor_;
};

}  // namespace CustomScenarioSteps
