#pragma once
// WindowRun: what a run of the game in a window leaves besides its pictures: a recording of it
// (RecordingWriter: every frame's time step, the taps queued for it and the screen size it was
// shown at) and its transcript (the RunObserver of `sightline run`, so that the two can be
// compared). A replay of the recording by `sightline run --replay` plays the same frames and
// writes the same transcript.
//
//   WindowRun run(engine, settings);             after the game has started
//   every frame:  run.BeforeStep(dt, taps, screen);  engine step;  run.AfterStep();
//   when the player quits:  run.Quit();
//
// The recording is flushed after every frame, so a crash leaves a file cut short that still
// replays the frames written before it.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "app/observer/run_observer.h"
#include "app/recording/recording.h"
#include "app/recording/recording_writer.h"
#include "engine/runtime/engine.h"
#include "engine/ui/screen_size.h"

namespace app {

class WindowRun {
 public:
  /// The stop reason of a window's run, in its transcript and its recording's end line.
  static constexpr const char* kQuitReason = "the player quit";

  struct Settings {
    std::uint64_t seed = 1;
    ContentDigest content;
    /// The save store's values when the game started.
    engine::StoreValues store;
    /// The window's drawable size when the game started.
    engine::ScreenSize screen;
    /// Where the recording goes (it must outlive the run); null for none.
    std::ostream* record = nullptr;
    /// Where the transcript's entries go; null for none.
    RunObserver::Sink transcript;
    /// Where the entries only feedback follows go (RunObserver::SetFeedbackSink; needs a
    /// transcript sink).
    RunObserver::Sink feedback;
  };

  /// Begins the recording and reports the "run" entry. `engine` has started the game (its
  /// SceneLoadCounter counts the first scene) and must outlive the run.
  WindowRun(engine::Engine& engine, Settings settings);
  ~WindowRun();
  WindowRun(const WindowRun&) = delete;
  WindowRun& operator=(const WindowRun&) = delete;

  /// A frame about to step by `dt` with the player's `taps` (canvas units, in the order queued)
  /// on a screen of `screen` drawable pixels.
  void BeforeStep(float dt, const std::vector<engine::Vec2>& taps,
                  const engine::ScreenSize& screen);
  /// The frame has stepped (and the screen size was applied again).
  void AfterStep();
  /// The player quit: reports the "stop" entry and ends the recording. Nothing may follow.
  void Quit();

  /// The values of the save store that engine::Services holds (a file or an in-memory store;
  /// none for another kind).
  static engine::StoreValues InstalledStoreValues();
  /// The header that the recording starts with.
  static RecordingHeader Header(const Settings& settings);

 private:
  int SceneLoads() const;

  engine::Engine& engine_;
  Settings settings_;
  std::unique_ptr<RunObserver> observer_;
  std::unique_ptr<RecordingWriter> writer_;
  bool quit_ = false;
};

}  // namespace app
