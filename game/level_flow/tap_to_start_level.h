#pragma once
// TapToStartLevel: the last tutorial-complete hook, owned by the game loop. At the tap it plays
// the lobby scenario and sends "level_start"; when the lobby scenario ends it runs the level.
// The lobby is started before the event is sent, so a lobby that ends inside its own start runs
// the level before "level_start" goes out. A lobby that never ends never starts the level.

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "game/level_flow/game_level.h"
#include "game/level_flow/i_level_tutor_complete_handler.h"
#include "game/level_flow/lobby.h"

class TapToStartLevel : public GameLoopHandlers::ILevelTutorCompleteHandler {
 public:
  /// `level` may be empty: the game loop makes the starter before any level is loaded.
  explicit TapToStartLevel(engine::Ref<GameLevel> level = {});
  ~TapToStartLevel() override;
  TapToStartLevel(const TapToStartLevel&) = delete;
  TapToStartLevel& operator=(const TapToStartLevel&) = delete;

  /// Stores the lobby and the level to run after it (after every level load).
  void SetLevel(engine::Ref<Lobby> lobby, engine::Ref<GameLevel> level);
  /// Replaces the whole record that "level_start" is sent with.
  void AnalyticsInfo(std::int32_t lvlNumber, std::int32_t lvlCount, std::int32_t levelLoop,
                     bool boss, const std::string& currentLevelName);
  /// Listens to the lobby's end, plays the lobby scenario, then sends "level_start". A second
  /// call listens once, not twice. Without a lobby it throws engine::DeadReferenceError.
  void Handle() override;

 private:
  struct _AnalyticsInfo {
    std::int32_t lvlNumber = 0;
    std::int32_t lvlCount = 0;
    std::int32_t levelLoop = 0;
    bool boss = false;
    std::string currentLevelName;
  };

  void OnLobbyEnd();
  void StopListening();

  engine::Ref<GameLevel> level;
  engine::Ref<Lobby> lobby;
  _AnalyticsInfo analyticsInfo;
  // The lobby whose end is awaited (the field may be replaced by SetLevel meanwhile).
  engine::Ref<Lobby> heard_;
};
