#pragma once
// Analytics: turns game moments into events of the platform's analytics service
// (engine::Services::Analytics()). The game flow sends "level_start" and "level_finish"; the
// advertising, rating and skin reports are offered for callers that need them.
//
// The game clock is the engine's scaled time since it started (engine::Time::Now()), which a
// scene reload does not restart. "level_finish" reports the whole seconds since the last
// "level_start", rounded up; after a "level_finish" the start time is -1, so a second finish
// without a new start counts from clock -1. StartLevel and EndLevel never let a failure out:
// they log it as an error and the game goes on. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

class Analytics {
 public:
  Analytics() = delete;

  /// Notes the start time and sends "level_start" (then flushes). Failures are logged.
  static void StartLevel(std::int32_t lvlNumber, std::int32_t lvlCount, std::int32_t levelLoop,
                         bool boss, const std::string& currentLevelName);
  /// Sends "level_finish" (then flushes) with the time since the last start and `progress01`
  /// in percent, then sets the start time to -1. Failures are logged and leave the start time
  /// as it was.
  static void EndLevel(std::int32_t lvlNumber, std::int32_t lvlCount, std::int32_t levelLoop,
                       bool win, float progress01, bool boss, const std::string& currentLevelName);

  /// "video_ads_available", flushed. Failures are not caught.
  static void AdRequested(bool isInter, const std::string& placement, bool avail);
  /// "video_ads_started", flushed. Failures are not caught.
  static void AdStarted(bool isInter, const std::string& placement, bool success);
  /// "video_ads_watch", not flushed. Failures are not caught.
  static void AdWatched(bool isInter, const std::string& placement, const std::string& result);
  /// "rate_us", not flushed. Failures are not caught.
  static void RateUs(std::int32_t rate);
  /// "skin_unlock", not flushed. Failures are not caught.
  static void SkinUnlock(const std::string& skinName, const std::string& type);

  /// Calls `syncResult` at once with whether the device reports that the internet is reachable.
  static void WithInternet(const std::function<void(bool)>& syncResult);

  /// The game clock at the last level start; 0 at process start, -1 after each EndLevel.
  static float PrevLevelStartTime() { return prevLevelStartTime_; }
  /// Puts the start time back to its process-start value 0, for tools and tests that run
  /// several games in one process.
  static void ResetStartTime() { prevLevelStartTime_ = 0; }

 private:
  static float GameClock();

  static inline float prevLevelStartTime_ = 0;
};
