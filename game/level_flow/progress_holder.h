#pragma once
// ProgressHolder: the progress section of the save document: the running index of the level to
// play ("cl", not wrapped), the level number shown to the player ("gl", from 1) and a game
// counter ("gameCount"). The level to play is the running index wrapped around the catalogue.

#include <cstdint>

#include "game/player_data/player_data_holder.h"

namespace Velmora::Leveling {

class ProgressHolder : public Velmora::Player::PlayerDataHolder {
 public:
  using JsonToken = Velmora::Player::JsonToken;

  /// `zeroLvlInd`: the running index of a fresh game; `levelsCount`: the catalogue size. The
  /// counters are 0 until the document is applied.
  ProgressHolder(std::int32_t zeroLvlInd, std::int32_t levelsCount);

  /// The level number shown to the player, from 1. Setting it does not save.
  std::int32_t CurrentGlobalLevelIndex() const { return currentGlobalLevelIndex_; }
  void SetCurrentGlobalLevelIndex(std::int32_t value) { currentGlobalLevelIndex_ = value; }
  /// The running index of the level to play, not wrapped. Setting it does not save.
  std::int32_t CurrentLevel() const { return currentLevel_; }
  void SetCurrentLevel(std::int32_t value) { currentLevel_ = value; }
  /// The catalogue size given at construction.
  std::int32_t LevelsCount() const { return levelsCount_; }
  /// The game counter. Setting it does not save.
  std::int32_t GameGlobalIdx() const { return gameGlobalIdx_; }
  void SetGameGlobalIdx(std::int32_t value) { gameGlobalIdx_ = value; }

  /// Writes "cl", "gl", "gameCount", in this order.
  void SerializeInto(JsonToken& token) override;
  /// Reads "gl" (1 when absent), "cl" (zeroLvlInd when absent), "gameCount" (0 when absent).
  void ApplyData(const JsonToken& token) override;

  /// The catalogue index to play: the running index modulo LevelsCount (truncating, so it keeps
  /// the running index's sign), or the running index itself when LevelsCount is 0.
  std::int32_t GetCurrentLevel() const;
  /// After a won level: one more on both level counters, then saves.
  virtual void IncrementLevelProgress();
  /// One more on the game counter, then saves.
  virtual void NextGame();

 private:
  std::int32_t currentGlobalLevelIndex_ = 0;
  std::int32_t currentLevel_ = 0;
  std::int32_t zeroLvlInd_;
  std::int32_t levelsCount_;
  std::int32_t gameGlobalIdx_ = 0;
};

}  // namespace Velmora::Leveling
