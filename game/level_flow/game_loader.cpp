#include "game/level_flow/game_loader.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/runtime/engine.h"
#include "engine/services/services.h"
#include "engine/services/social_platform.h"
#include "game/analytics/analytics.h"
#include "game/level_flow/level_type.h"
#include "game/player_data/player.h"

namespace {

// The collaborators held by shared_ptr: a missing binding has been logged by the container;
// using it fails with a clear error instead of touching a null pointer.
template <class P>
P& Require(const std::shared_ptr<P>& p, const char* what) {
  if (p == nullptr) throw engine::DeadReferenceError(std::string("GameLoader: no ") + what);
  return *p;
}

}  // namespace

GameLoader::GameLoader() : levelStarter_(std::make_shared<TapToStartLevel>()) {}

void GameLoader::Inject(Ui::LevelWinScreen* winScreen, Ui::LevelFailScreen* failScreen,
                        std::shared_ptr<Velmora::CurrencyHolder::CurrencyHolder> wallet,
                        Ui::TutorScreen* tutorScreen,
                        std::shared_ptr<Velmora::Leveling::ProgressHolder> progress,
                        CamController* camController, PlayerCharacter* actor, Lobby* lobby) {
  winScreen_ = winScreen;
  failScreen_ = failScreen;
  wallet_ = std::move(wallet);
  tutorScreen_ = tutorScreen;
  progress_ = std::move(progress);
  camController_ = camController;
  actor_ = actor;
  lobby_ = lobby;
}

std::int32_t GameLoader::LevelLoop(std::int32_t levelNumber, std::int32_t levelsCount) {
  const float loop = std::ceil(static_cast<float>(levelNumber) / static_cast<float>(levelsCount));
  // Converting an infinite or out-of-range float to an integer is undefined.
  if (!std::isfinite(loop) || loop < static_cast<float>(std::numeric_limits<std::int32_t>::min()) ||
      loop >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
    return 0;
  return static_cast<std::int32_t>(loop);
}

GameLoader::LevelFigures GameLoader::Figures() const {
  const Velmora::Leveling::ProgressHolder& progress = Require(progress_, "progress holder");
  LevelFigures figures;
  figures.number = progress.CurrentGlobalLevelIndex();
  figures.loop = LevelLoop(figures.number, progress.LevelsCount());
  figures.count = progress.GameGlobalIdx();
  return figures;
}

// ---- first frame --------------------------------------------------------------------------------

void GameLoader::Start() {
  engine::StartRoutine(*this, FirstFrame());
}

engine::Routine GameLoader::FirstFrame() {
  engine::Services::Social().Initialize();
  LevelTutorCompleteHandlers.push_back(levelStarter_);
  const engine::RoutineHandle start = engine::StartRoutine(*this, StartLevel());
  // A named awaitable, not a temporary of the co_await expression: when the scene unloads while
  // this waits, GCC 12 destroys such a temporary (here the lambda and its handle) twice.
  engine::WaitAwaitable started = engine::Until([start] { return !start.IsRunning(); });
  co_await started;
}

engine::Routine GameLoader::StartLevel() {
  co_await engine::EndOfFrame();
  camController_->Default();
  actor_->ResetActor();
  Velmora::Leveling::LevelLoader<GameLevel>& loader = Require(levelLoader_, "level loader");
  loader.LoadLevel();
  const engine::Ref<GameLevel>& level = loader.CurrentLevel();
  levelStarter_->SetLevel(lobby_, level);
  const LevelFigures figures = Figures();
  levelStarter_->AnalyticsInfo(figures.number, figures.count, figures.loop,
                               level->LevelType() == Velmora::Leveling::LevelType::Boss,
                               level->Name());
  tutorScreen_->Show();
  tutorScreen_->OnComplete.Subscribe(this, &GameLoader::OnTutorCompleted);
  // A copy: a hook that changes the list does not disturb the walk.
  const auto hooks = LevelStartHandlers;
  for (const auto& hook : hooks)
    if (hook != nullptr) hook->Handle();
}

void GameLoader::OnTutorCompleted() {
  const auto hooks = LevelTutorCompleteHandlers;
  for (const auto& hook : hooks)
    if (hook != nullptr) hook->Handle();
  if (Ui::TutorScreen* screen = tutorScreen_.Get())
    screen->OnComplete.Unsubscribe(this, &GameLoader::OnTutorCompleted);
}

// ---- level end ----------------------------------------------------------------------------------

void GameLoader::OnLevelFinished(const LevelFinishResult& result) {
  // The handler raises one result per scene load; this holds even when it is raised by hand.
  if (levelFinished_) return;
  levelFinished_ = true;
  Ui::LevelEndScreen* screen = nullptr;
  if (result.Win) {
    winScreen_->OnClosed.Subscribe(this, &GameLoader::WinScreenOnClosed);
    winScreen_->SetData(result.BaseReward);
    screen = winScreen_.Get();
  } else {
    failScreen_->OnClosed.Subscribe(this, &GameLoader::FailScreenOnOnClosed);
    screen = failScreen_.Get();
  }
  const LevelFigures figures = Figures();
  screen->Show(figures.number);
  // Progress has not moved since the level start, so these are the start's figures. A report
  // that comes before any level was spawned speaks of a regular level without a name.
  const GameLevel* level = levelLoader_ != nullptr ? levelLoader_->CurrentLevel().Get() : nullptr;
  const bool boss = level != nullptr && level->LevelType() == Velmora::Leveling::LevelType::Boss;
  Analytics::EndLevel(figures.number, figures.count, figures.loop, result.Win, result.Progress,
                      boss, level != nullptr ? level->Name() : std::string());
  const auto hooks = LevelEndHandlers;
  for (const auto& hook : hooks)
    if (hook != nullptr) hook->Handle(result);
}

void GameLoader::WinScreenOnClosed() {
  if (Ui::LevelWinScreen* screen = winScreen_.Get())
    screen->OnClosed.Unsubscribe(this, &GameLoader::WinScreenOnClosed);
  if (levelClosed_) return;
  levelClosed_ = true;
  PayForWin(Require(wallet_, "wallet"), Require(progress_, "progress holder"));
  ResetScene();
}

void GameLoader::FailScreenOnOnClosed() {
  if (Ui::LevelFailScreen* screen = failScreen_.Get())
    screen->OnClosed.Unsubscribe(this, &GameLoader::FailScreenOnOnClosed);
  if (levelClosed_) return;
  levelClosed_ = true;
  ResetScene();
}

void GameLoader::PayForWin(Velmora::CurrencyHolder::CurrencyHolder& wallet,
                           Velmora::Leveling::ProgressHolder& progress) {
  // A kill between two saves would keep the coins without the progress, so the same level
  // would pay again.
  Velmora::Player::Player::AsOneSave([&] {
    wallet.AddCurrency(kWinPayment);
    progress.IncrementLevelProgress();
  });
}

void GameLoader::ResetScene() {
  engine::Engine& eng = engine::Engine::Current();
  eng.LoadScene(eng.GetActiveScene().GetBuildIndex());
}
