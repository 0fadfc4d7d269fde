#pragma once
// PlayerDataHolder: the base of the save document's sections; it owns the ValueChanged event.

#include "engine/core/event.h"
#include "game/player_data/i_player_data_holder.h"

namespace Velmora::Player {

class PlayerDataHolder : public IPlayerDataHolder {
 public:
  PlayerDataHolder() = default;
  PlayerDataHolder(const PlayerDataHolder&) = delete;
  PlayerDataHolder& operator=(const PlayerDataHolder&) = delete;

  engine::Event<>& ValueChanged() override { return valueChanged_; }

 protected:
  /// Raises ValueChanged (nothing happens without subscribers).
  void FireValueChangeEvent();

 private:
  engine::Event<> valueChanged_;
};

}  // namespace Velmora::Player
