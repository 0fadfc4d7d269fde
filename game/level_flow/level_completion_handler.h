#pragma once
// LevelCompletionHandler: the end of a level as a report. Whoever decides the level is over
// (the level-completed step, the player's character when hit) reports a result; the game loop
// and every abortable scenario step listen. One handler per scene load, made by the
// composition root.
//
// The first result of a scene load is the level's result and is final: the handler raises it
// once, and every later report of that scene load is dropped. A result can be decided before
// it is raised (the character is lost at the hit; the report follows a second later), and from
// the decision on the level is over for everyone who asks (IsFinished): enemies stop shooting,
// shots in flight do not hurt the character, and other reports are dropped.

#include <cstdint>
#include <optional>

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

  /// Raised once per scene load, with the level's result. Subscribers are called in
  /// subscription order; a failure raised by one ends the raise.
  engine::Event<LevelFinishResult> OnLevelFinished;

  /// Builds a result (the multiplier converted to float) and reports it (below).
  void ReportLevelFinished(bool isWin, std::int32_t baseReward, std::int32_t mult, float prog);
  /// Decides `result` and raises OnLevelFinished with it. Dropped while nobody listens, and
  /// dropped once a result has been decided.
  void ReportLevelFinished(const LevelFinishResult& result);

  /// Makes `result` the level's result without raising it yet; false, changing nothing, when a
  /// result was decided before.
  bool Decide(const LevelFinishResult& result);
  /// Raises the decided result if it has not been raised and someone listens; nothing before a
  /// decision.
  void RaiseDecided();

  /// Whether the level's result has been decided (raised or not): the level is over.
  bool IsFinished() const { return decided_.has_value(); }
  /// Whether the decided result has been raised.
  bool IsRaised() const { return raised_; }
  /// The decided result, if any.
  const std::optional<LevelFinishResult>& Decided() const { return decided_; }

 private:
  std::optional<LevelFinishResult> decided_;
  bool raised_ = false;
};
