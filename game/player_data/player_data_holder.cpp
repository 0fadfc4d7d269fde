/*
 * Tells subscribers, such as Player, that a section's data changed.
 */
#include "game/player_data/player_data_holder.h"

namespace Velmora::Player {

void PlayerDataHolder::FireValueChangeEvent() {
  if (!valueChanged_.Empty()) valueChanged_.Raise();
}

}  // namespace Velmora::Player
