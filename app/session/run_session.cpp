/*
 * Drives the headless game frame by frame and decides when the run is over. The constructor picks
 * the source of input, a replay before a bot, and the number of level ends to reach. Step gathers
 * the frame's time step and taps, records them when asked, steps the engine, lets the observer
 * look and then tests the stop conditions. Stop sets end_, after which Step returns false without
 * playing, and both Play and PlayUntilLevel are loops over Step.
 */
#include "app/session/run_session.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/screen_size.h"
#include "game/level_flow/levels.h"

namespace app {
int RunSession::CatalogueSize(const engine::Scene& scene) {
  const std::vector<Velmora::Leveling::Levels*> catalogues =
      scene.FindComponents<Velmora::Leveling::Levels>();
  if (catalogues.empty()) return 1;
  const int count = catalogues.front()->TotalCount();
  // An empty catalogue counts as 1: a target of 0 would already be met after the first frame.
  return count > 0 ? count : 1;
}

RunSession::RunSession(Settings settings, RunObserver::Sink sink)
    : settings_(std::move(settings)), observer_(std::move(sink)) {
  runner_ = std::make_unique<HeadlessRunner>(settings_.mainScene, settings_.bot.seed);
  if (settings_.replay)
    replay_ = std::make_unique<RecordingCursor>(*settings_.replay);
  else if (settings_.autoplay)
    bot_ = std::make_unique<AutoplayBot>(runner_->GetEngine(), settings_.bot);
  // An explicit count wins even for a replay. A replay without one gets a target out of reach, so
  // the recording's end or the time limit stops it.
  if (settings_.levels > 0)
    target_ = settings_.levels;
  else if (settings_.replay)
    target_ = std::numeric_limits<int>::max();
  else
    target_ = CatalogueSize(runner_->GetEngine().GetActiveScene());
  loadsSeen_ = runner_->SceneLoads();
  observer_.Note("run", {{"seed", settings_.bot.seed},
                         {"skill", settings_.bot.skill},
                         {"consent", settings_.bot.consent ? "yes" : "no"},
                         {"autoplay", settings_.autoplay},
                         {"levels", settings_.replay && settings_.levels == 0 ? 0 : target_}});
  observer_.AfterFrame(runner_->GetEngine(), runner_->SceneLoads());
}

RunSession::~RunSession() = default;

bool RunSession::Step() {
  if (end_ != End::None) return false;
  engine::EventSystem& events = runner_->GetEngine().GetSystem<engine::EventSystem>();
  float dt = HeadlessRunner::kFrameSeconds;
  // A recording made in a window gives the screen size of each frame; the replay applies it
  // where the window did, before the frame and again after it.
  std::optional<engine::ScreenSize> screen;
  if (replay_) {
    if (!replay_->Next(dt, replayTaps_)) {
      const std::string& reason = settings_.replay->stopReason;
      Stop(End::RecordingEnded, reason.empty() ? "the recording ended" : reason);
      return false;
    }
    screen = replay_->Screen();
    if (screen) engine::ApplyScreenSize(runner_->GetEngine(), screen->width, screen->height);
    for (const engine::Vec2& tap : replayTaps_) events.QueueTap(tap);
  } else if (bot_) {
    bot_->Look(runner_->SceneLoads());
  }
  if (settings_.record != nullptr) {
    if (screen) settings_.record->Screen(*screen);
    settings_.record->Frame(dt);
    const std::vector<engine::Vec2>& pending = events.PendingTaps();
    // Indexes below tapsLeftQueued_ are taps the last frame left behind: with 1 left and 3
    // pending, taps 1 and 2 are recorded. The min covers a queue that has become shorter since.
    for (std::size_t i = std::min(tapsLeftQueued_, pending.size()); i < pending.size(); ++i)
      settings_.record->Tap(pending[i]);
  }
  if (settings_.frameTimes) {
    // Read before the step, because the step may itself end the level or remove the last enemy.
    const RunObserver::Progress progress = observer_.CurrentProgress();
    const auto start = std::chrono::steady_clock::now();
    runner_->Step(dt);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    settings_.frameTimes(took.count(), progress.playing && progress.enemiesLeft > 0);
  } else {
    runner_->Step(dt);
  }
  if (screen) engine::ApplyScreenSize(runner_->GetEngine(), screen->width, screen->height);
  tapsLeftQueued_ = static_cast<std::size_t>(events.PendingTapCount());
  const int loads = runner_->SceneLoads();
  observer_.AfterFrame(runner_->GetEngine(), loads);
  if (loads != loadsSeen_) {
    loadsSeen_ = loads;
    sceneLoadedAt_ = runner_->Seconds();
  }

  if (observer_.LevelEnds() >= target_) {
    // Somebody closes the end screens when a bot played (or a replay of its taps plays).
    if (!settings_.autoplay) {
      Stop(End::Levels, std::to_string(target_) + " level end(s)");
      return false;
    }
    // Remembers the load count at which the target was first met, and the run ends at a later
    // load: met at load 3, it stops once the count is 4. The time limit below still applies during
    // that wait.
    if (loadsAtTarget_ < 0) loadsAtTarget_ = loads;
    if (loads > loadsAtTarget_) {
      Stop(End::Levels, std::to_string(target_) + " level end(s)");
      return false;
    }
  }
  // The clock restarts at each scene load, not at the level's start, so time spent before the
  // level begins counts too.
  if (runner_->Seconds() - sceneLoadedAt_ > settings_.levelTimeLimit) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", settings_.levelTimeLimit);
    Stop(End::TimeLimit, std::string("no level end within ") + limit + " s of game time");
    return false;
  }
  return true;
}

RunSession::End RunSession::Play() {
  while (Step()) {
  }
  return end_;
}

std::optional<double> RunSession::PlayUntilLevel(int level) {
  for (;;) {
    // Looking before stepping means a level already in play costs no frame. The start is worked
    // back from the time played: at 42 s with 2 s played, it is 40 s.
    const RunObserver::Progress progress = observer_.CurrentProgress();
    if (progress.playing && progress.levelNumber == level)
      return runner_->Seconds() - progress.secondsPlayed;
    if (!Step()) return std::nullopt;
  }
}

void RunSession::Stop(End end, const std::string& reason) {
  end_ = end;
  observer_.Note("stop", {{"reason", reason}, {"level_ends", observer_.LevelEnds()}});
}

}  // namespace app
