#pragma once
// GameLoader: the game loop, one level per scene load.
//
//   first frame      the social platform is initialised, the level starter becomes the last
//                    tutorial-complete hook; at the end of that frame the camera rig and the
//                    character are reset, the level the progress selects is spawned, the tutorial
//                    screen is shown and the level-start hooks run
//   tutorial tap     the tutorial-complete hooks run (the level starter last: lobby, level)
//   level report     the win or fail screen, "level_finish", the level-end hooks; only the first
//                    report of a scene load (the completion handler raises no other)
//   screen closed    win: 100 coins and progress advanced, in one save; scene reloaded;
//                    fail: scene reloaded unchanged
//
// The first result of a scene load is final: the loader handles one report, shows one screen and
// acts on one close, so coins and progress never move by more than one win.

#include <cstdint>
#include <memory>

#include "engine/core/ref.h"
#include "engine/runtime/routine.h"
#include "game/level_flow/game_level.h"
#include "game/level_flow/generic_game_loader.h"
#include "game/level_flow/lobby.h"
#include "game/level_flow/progress_holder.h"
#include "game/level_flow/tap_to_start_level.h"
#include "game/player/cam_controller.h"
#include "game/player/player_character.h"
#include "game/player_data/currency_holder.h"
#include "game/ui/level_fail_screen.h"
#include "game/ui/level_win_screen.h"
#include "game/ui/tutor_screen.h"

class GameLoader : public Velmora::Leveling::GameLoader<GameLevel> {
 public:
  /// Coins paid for a won level, whatever the level's reward says.
  static constexpr std::int32_t kWinPayment = 100;

  /// The figures the analytics events carry about the level being played.
  struct LevelFigures {
    std::int32_t number = 0;  // CurrentGlobalLevelIndex
    std::int32_t loop = 0;    // how many times through the catalogue, from 1
    std::int32_t count = 0;   // GameGlobalIdx
  };
  /// The ceiling of number / levelsCount divided in 32-bit float. A quotient with no integer
  /// value (no catalogue: levelsCount 0) gives 0.
  static std::int32_t LevelLoop(std::int32_t levelNumber, std::int32_t levelsCount);

  /// The win's reward as one player action: kWinPayment coins and the level progress advanced,
  /// in one save of the whole document.
  static void PayForWin(Velmora::CurrencyHolder::CurrencyHolder& wallet,
                        Velmora::Leveling::ProgressHolder& progress);

  /// Creates the level starter (with no level).
  GameLoader();

  void Inject(Ui::LevelWinScreen* winScreen, Ui::LevelFailScreen* failScreen,
              std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet,
              Ui::TutorScreen* tutorScreen,
              std::shared_ptr<Velmora::Leveling::ProgressHolder> progress,
              CamController* camController, PlayerCharacter* actor, Lobby* lobby);

  /// Shows the win or the fail screen, sends "level_finish" and runs the level-end hooks; a
  /// report after the first of the scene load is ignored.
  void OnLevelFinished(const LevelFinishResult& result) override;

  /// The level starter, owned by the loader: the last tutorial-complete hook from the first frame.
  const std::shared_ptr<TapToStartLevel>& LevelStarter() const { return levelStarter_; }
  /// True once an end screen's close has been acted on (paid and advanced, or not, and reloaded).
  bool IsLevelClosed() const { return levelClosed_; }
  /// True once the level's report has been handled.
  bool IsLevelFinished() const { return levelFinished_; }
  /// The figures of the level being played, from the progress holder.
  LevelFigures Figures() const;

  /// Starts the first-frame routine.
  void Start() override;

 private:
  engine::Routine FirstFrame();
  engine::Routine StartLevel();
  void OnTutorCompleted();
  void WinScreenOnClosed();
  void FailScreenOnOnClosed();
  /// Loads the active scene again, by its build index, at the end of the frame.
  void ResetScene();

  engine::Ref<Ui::LevelFailScreen> failScreen_;
  engine::Ref<Ui::LevelWinScreen> winScreen_;
  std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet_;
  engine::Ref<Ui::TutorScreen> tutorScreen_;
  std::shared_ptr<Velmora::Leveling::ProgressHolder> progress_;
  std::shared_ptr<TapToStartLevel> levelStarter_;
  engine::Ref<CamController> camController_;
  engine::Ref<PlayerCharacter> actor_;
  engine::Ref<Lobby> lobby_;
  bool levelFinished_ = false;
  bool levelClosed_ = false;
};
