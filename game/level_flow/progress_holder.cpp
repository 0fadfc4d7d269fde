/*
 * Keeps the progress counters, converts them to and from the save document, and derives the
 * catalogue index to play. The two level counters advance together on a win, while the game
 * counter moves separately.
 */
#include "game/level_flow/progress_holder.h"

#include "game/player_data/json_helper.h"
#include "game/player_data/wrapping_add.h"

namespace Velmora::Leveling {

using Velmora::Player::JsonHelper;
using Velmora::Player::WrappingAdd;

ProgressHolder::ProgressHolder(std::int32_t zeroLvlInd, std::int32_t levelsCount)
    : zeroLvlInd_(zeroLvlInd), levelsCount_(levelsCount) {}

void ProgressHolder::SerializeInto(JsonToken& token) {
  token["cl"] = currentLevel_;
  token["gl"] = currentGlobalLevelIndex_;
  token["gameCount"] = gameGlobalIdx_;
}

void ProgressHolder::ApplyData(const JsonToken& token) {
  currentGlobalLevelIndex_ = JsonHelper::TryParse<std::int32_t>(&token, "gl", 1);
  currentLevel_ = JsonHelper::TryParse<std::int32_t>(&token, "cl", zeroLvlInd_);
  gameGlobalIdx_ = JsonHelper::TryParse<std::int32_t>(&token, "gameCount", 0);
}

std::int32_t ProgressHolder::GetCurrentLevel() const {
  if (levelsCount_ == 0) return currentLevel_;
  if (levelsCount_ == -1) return 0;  // INT32_MIN % -1 overflows; every remainder by -1 is 0
  // With 5 levels, running index 7 gives 2. A negative index stays negative, -1 giving -1, and the
  // catalogue finds no level for it.
  return currentLevel_ % levelsCount_;
}

void ProgressHolder::IncrementLevelProgress() {
  currentGlobalLevelIndex_ = WrappingAdd(currentGlobalLevelIndex_, 1);
  currentLevel_ = WrappingAdd(currentLevel_, 1);
  // Fired after both counters have moved, so the save it causes holds the matching pair.
  FireValueChangeEvent();
}

void ProgressHolder::NextGame() {
  gameGlobalIdx_ = WrappingAdd(gameGlobalIdx_, 1);
  FireValueChangeEvent();
}

}  // namespace Velmora::Leveling
