#pragma once
// TweenSystem: the engine system that runs tweens. Normal tweens advance in the Tweens phase of
// every frame (after the routines of the frame) by the frame's scaled or real delta;
// physics-step tweens advance at the start of every physics step by the fixed step. Tweens run
// in the order they were made.
//
// A tween made during a frame, outside the tween update, first advances in that frame's update
// by nothing (it reads its start value there, and completes there when it has no duration), so
// that it ends `duration` seconds of clock time after it was made, as a routine's wait would.
// A tween made by a tween hook joins at the next update.
//
// When a scene is unloaded every tween dies silently: tweens drive objects of the scene and
// their hooks belong to it.

#include <memory>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/tween/tween_options.h"

namespace engine::tween {

namespace detail {
class TweenCore;
}

class TweenSystem : public EngineSystem {
 public:
  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;

  /// The system of the running engine (created on first use).
  static TweenSystem& Current();

  /// Hands a new tween to the system; it plays from the next tween update on.
  void Add(std::shared_ptr<detail::TweenCore> tween);

  /// Kills every tween (with `complete`, completing each first); returns how many were killed.
  int KillAll(bool complete = false);
  /// Kills every tween that drives `object` or is linked to it; returns how many were killed.
  int KillTweensOf(const Object& object, bool complete = false);
  /// Tweens alive and run by the system (not counting tweens inside sequences).
  int ActiveCount() const;

  void RunPhase(Phase phase) override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  using List = std::vector<std::shared_ptr<detail::TweenCore>>;

  void TakePending();
  void Run(List& list, UpdateType type);
  /// Every tween the system holds, for kills that may make new tweens while they run.
  List Snapshot() const;

  Engine& engine_;
  List pending_;
  List normal_;
  List physics_;
  bool running_ = false;
};

}  // namespace engine::tween
