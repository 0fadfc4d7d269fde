/*
 * Links the lobby scenario to the level run through one subscription that is dropped as soon as it
 * fires. Handle reads the lobby and the analytics record as they stand at the tap, so SetLevel and
 * AnalyticsInfo have to come before it.
 */
#include "game/level_flow/tap_to_start_level.h"

#include <utility>

#include "game/analytics/analytics.h"

TapToStartLevel::TapToStartLevel(engine::Ref<GameLevel> startLevel)
    : level(std::move(startLevel)) {}

TapToStartLevel::~TapToStartLevel() {
  // The starter is a plain object: the lobby's event would otherwise keep calling into it.
  StopListening();
}

void TapToStartLevel::SetLevel(engine::Ref<Lobby> newLobby, engine::Ref<GameLevel> newLevel) {
  lobby = std::move(newLobby);
  level = std::move(newLevel);
}

void TapToStartLevel::AnalyticsInfo(std::int32_t lvlNumber, std::int32_t lvlCount,
                                    std::int32_t levelLoop, bool boss,
                                    const std::string& currentLevelName) {
  analyticsInfo = {lvlNumber, lvlCount, levelLoop, boss, currentLevelName};
}

void TapToStartLevel::Handle() {
  StopListening();
  heard_ = lobby;
  // Subscribing ahead of PlayScenario lets a scenario that ends inside that call still reach
  // OnLobbyEnd.
  heard_->ScenarioEnd.Subscribe(this, &TapToStartLevel::OnLobbyEnd);
  lobby->PlayScenario();
  Analytics::StartLevel(analyticsInfo.lvlNumber, analyticsInfo.lvlCount, analyticsInfo.levelLoop,
                        analyticsInfo.boss, analyticsInfo.currentLevelName);
}

void TapToStartLevel::OnLobbyEnd() {
  // Dropped first, so a later ScenarioEnd of the same lobby cannot run the level again.
  StopListening();
  level->RunLevel();
}

void TapToStartLevel::StopListening() {
  if (Lobby* l = heard_.Get()) l->ScenarioEnd.Unsubscribe(this, &TapToStartLevel::OnLobbyEnd);
  heard_.Reset();
}
