#include "game/level_flow/level_completion_handler.h"

void LevelCompletionHandler::ReportLevelFinished(bool isWin, std::int32_t baseReward,
                                                 std::int32_t mult, float prog) {
  LevelFinishResult result;
  result.Win = isWin;
  result.BaseReward = baseReward;
  result.Multiplier = static_cast<float>(mult);
  result.Progress = prog;
  ReportLevelFinished(result);
}

void LevelCompletionHandler::ReportLevelFinished(const LevelFinishResult& result) {
  // A report nobody hears decides nothing: a listener that comes later may still hear the
  // level's real end.
  if (OnLevelFinished.Empty()) return;
  if (!Decide(result)) return;
  RaiseDecided();
}

bool LevelCompletionHandler::Decide(const LevelFinishResult& result) {
  if (decided_.has_value()) return false;
  decided_ = result;
  return true;
}

void LevelCompletionHandler::RaiseDecided() {
  if (!decided_.has_value() || raised_ || OnLevelFinished.Empty()) return;
  // Marked first: a listener that reports again (a step that ends on its abort and plays the
  // next one) reaches a handler that has already raised.
  raised_ = true;
  OnLevelFinished.Raise(*decided_);
}
