#pragma once
// GameLevel: the game's level type, the component at the root of every level template. The
// level loader spawns a copy of the template; RunLevel fires the level's start trigger, which
// starts the level's scenario.

#include <string>

#include "engine/core/ref.h"
#include "game/level_flow/a_level.h"
#include "game/level_flow/level_type.h"
#include "game/scenario/scenario_trigger.h"

class GameLevel : public Velmora::Leveling::ALevel {
 public:
  /// Authored: the trigger that starts the level's scenario.
  engine::Ref<ScenarioEngine::ScenarioTrigger> startTrigger;
  /// Authored: a regular or a boss level.
  Velmora::Leveling::LevelType gameLevelType = Velmora::Leveling::LevelType::Regular;

  /// `gameLevelType`.
  Velmora::Leveling::LevelType LevelType() const override { return gameLevelType; }
  /// Does nothing: the level keeps the name it was authored with.
  void OnLevelLoaded(const std::string& templateName) override;
  /// Fires `startTrigger` (ManualTrigger).
  virtual void RunLevel();
};
