#pragma once
// LevelCompletionHandler: the end of a level as a report. Whoever decides the level is over
// (the level-completed step, the player's character when hit) reports a result; the game loop
// and every abortable scenario step listen. One handler per scene load, made by the
// composition root. It keeps no state: every report while someone listens raises the event.

#include <cstdint>

#include "engine/core/event.h"

class LevelCompletionHandler {
 public:
  /// The result of one level.
  struct LevelFinishResult {
    bool Win = false;
    /// Coins shown on the win screen.
    std::int32_t BaseReward = 0;
    /// Carried along; the game loop does not use it.
    float Multiplier = 0;
    /// The part of the level completed, 0..1.
    float Progress = 1.0f;
  };

  LevelCompletionHandler() = default;
  LevelCompletionHandler(const LevelCompletionHandler&) = delete;
  LevelCompletionHandler& operator=(const LevelCompletionHandler&) = delete;

  /// Subscribers are called in subscription order; a failure raised by one ends the raise.
  engine::Event<LevelFinishResult> OnLevelFinished;

  /// Builds a result (the multiplier converted to float) and raises OnLevelFinished with it;
  /// does nothing while nobody listens.
  void ReportLevelFinished(bool isWin, std::int32_t baseReward, std::int32_t mult, float prog);
  /// Raises OnLevelFinished with `result`; does nothing while nobody listens.
  void ReportLevelFinished(const LevelFinishResult& result);
};
