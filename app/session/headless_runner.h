#pragma once
// HeadlessRunner: the game without a window. It makes an engine on the virtual clock, starts the
// game in it (StartGame: the content's main scene as its one build scene), and steps fixed frames
// of 1/60 s: a run is the same every time for the same content, save and taps. Whoever drives it
// (the autoplay bot, a replay) queues taps through the engine's event system between two steps.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/runtime/engine.h"

namespace app {

class HeadlessRunner {
 public:
  /// Seconds of one frame: 60 frames per game second.
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  /// Starts the game of `mainScene` with `seed` (StartGame). Throws engine::ContentLoadError
  /// (every error of the file and of the templates it names) when it cannot be built.
  explicit HeadlessRunner(const std::filesystem::path& mainScene, std::uint64_t seed = 1);
  ~HeadlessRunner();
  HeadlessRunner(const HeadlessRunner&) = delete;
  HeadlessRunner& operator=(const HeadlessRunner&) = delete;

  engine::Engine& GetEngine() { return *engine_; }
  /// Runs one frame of kFrameSeconds.
  void Step();
  /// Runs one frame of `dt` seconds (a replay plays the steps it recorded).
  void Step(float dt);
  /// Scenes loaded so far: 1 after construction, one more for every load or reload.
  int SceneLoads() const;
  /// Game seconds since the start (real time of the virtual clock).
  double Seconds() const { return engine_->GetClock().realTime; }
  long long Frames() const { return engine_->GetClock().frameCount; }

 private:
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace app
