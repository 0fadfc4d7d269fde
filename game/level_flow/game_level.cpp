/*
 * Starts a level's scenario through its authored trigger and ignores the load notification.
 */
#include "game/level_flow/game_level.h"

void GameLevel::OnLevelLoaded(const std::string&) {}

void GameLevel::RunLevel() {
  startTrigger->ManualTrigger();
}
