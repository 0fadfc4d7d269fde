#pragma once
// RunSession: one headless play of the game, as `sightline run` and its benchmark play it: the
// main scene on a HeadlessRunner, the autoplay bot looking before every frame (when asked for),
// and a RunObserver describing what happens after every frame. It plays until a number of level
// ends, or until a level has gone on for longer than a limit of game time.
//
// With the bot, a level end counts once its end screen has been closed and the next scene has
// loaded, so the save holds what closing it paid; without the bot nobody closes it, and the run
// stops at the report itself.
//
// A session can record what it plays (every frame's time step and the taps queued for it, by
// whoever queued them) and can replay a recording instead of letting the bot look: each frame
// then takes the recorded time step and taps (and, for a window's recording, shows the game at
// the recorded screen size before and after the frame, as the window did), and the run ends with
// the recording at the latest.
//
// The session reads and writes the game's services (store, analytics) as installed in
// engine::Services; it installs none itself.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bot/autoplay_bot.h"
#include "app/observer/run_observer.h"
#include "app/observer/transcript.h"
#include "app/recording/recording.h"
#include "app/recording/recording_cursor.h"
#include "app/recording/recording_writer.h"
#include "app/session/headless_runner.h"

namespace app {

class RunSession {
 public:
  struct Settings {
    std::filesystem::path mainScene;
    /// Level ends to play; 0 plays every level of the scene's catalogue once.
    int levels = 0;
    bool autoplay = false;
    AutoplayBot::Settings bot;
    /// Game seconds one scene load (one level) may last before the run stops.
    double levelTimeLimit = 600;
    /// Plays this recording's frames and taps (no bot looks). Its header is not read: the
    /// caller fills the settings above from it. `levels` 0 then means no level target.
    std::shared_ptr<const Recording> replay;
    /// Writes every frame played to this writer (it must outlive the session); the caller
    /// begins and ends it.
    RecordingWriter* record = nullptr;
    /// Called after every frame with the seconds the engine's step took (the game's logic and
    /// physics, without the bot, the recording or the observer) and whether a level was being
    /// fought when the frame began (started, not ended, enemies left). Empty: not measured.
    std::function<void(double seconds, bool fight)> frameTimes;
  };

  enum class End {
    /// Still playing.
    None,
    /// The level ends asked for were played.
    Levels,
    /// A level went on past the time limit.
    TimeLimit,
    /// The replayed recording has no more frames.
    RecordingEnded,
  };

  /// Loads the main scene (throws engine::ContentLoadError), seeds the engine's generator and
  /// reports the "run" entry to `sink`.
  RunSession(Settings settings, RunObserver::Sink sink);
  ~RunSession();
  RunSession(const RunSession&) = delete;
  RunSession& operator=(const RunSession&) = delete;

  /// Plays one frame; false once the run has ended (the "stop" entry is reported then).
  bool Step();
  /// Plays to the end.
  End Play();
  /// Plays until the level numbered `level` (of the level catalogue, from 1) is being played and
  /// returns the game time at which it started; nothing when the run ends before that.
  std::optional<double> PlayUntilLevel(int level);

  /// The number of levels of the scene's level catalogue (1 without one).
  static int CatalogueSize(const engine::Scene& scene);

  End Ended() const { return end_; }
  /// The level ends the run stops at.
  int LevelTarget() const { return target_; }
  const RunObserver& Observer() const { return observer_; }
  /// See RunObserver::SetFeedbackSink.
  void SetFeedbackSink(RunObserver::Sink sink) { observer_.SetFeedbackSink(std::move(sink)); }
  /// The frames of the replayed recording played so far (0 when the session replays nothing).
  std::int64_t ReplayedFrames() const { return replay_ ? replay_->Frame() : 0; }
  HeadlessRunner& Runner() { return *runner_; }
  const AutoplayBot* Bot() const { return bot_.get(); }
  AutoplayBot* Bot() { return bot_.get(); }

 private:
  void Stop(End end, const std::string& reason);

  Settings settings_;
  // Declared before the runner: the engine, which the observer's subscriptions live in, goes
  // first.
  RunObserver observer_;
  std::unique_ptr<HeadlessRunner> runner_;
  std::unique_ptr<AutoplayBot> bot_;
  std::unique_ptr<RecordingCursor> replay_;
  std::vector<engine::Vec2> replayTaps_;
  // Taps that the last frame's handlers queued for the next one: not the player's, so not
  // recorded (a replay's handlers queue them again).
  std::size_t tapsLeftQueued_ = 0;
  int target_ = 1;
  int loadsAtTarget_ = -1;
  int loadsSeen_ = 0;
  double sceneLoadedAt_ = 0;
  End end_ = End::None;
};

}  // namespace app
