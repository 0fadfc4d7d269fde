/*
 * Turns level-end reports into one event, from loose values or from a ready result passed on
 * unchanged. A report made while nobody listens is dropped, not kept for later subscribers.
 */
#include "game/level_flow/level_completion_handler.h"

void LevelCompletionHandler::ReportLevelFinished(bool isWin, std::int32_t baseReward,
                                                 std::int32_t mult, float prog) {
  if (OnLevelFinished.Empty()) return;
  LevelFinishResult result;
  result.Win = isWin;
  result.BaseReward = baseReward;
  result.Multiplier = static_cast<float>(mult);
  result.Progress = prog;
  OnLevelFinished.Raise(result);
}

void LevelCompletionHandler::ReportLevelFinished(const LevelFinishResult& result) {
  if (OnLevelFinished.Empty()) return;
  OnLevelFinished.Raise(result);
}
