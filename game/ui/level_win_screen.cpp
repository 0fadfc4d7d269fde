/*
 * Writes the reward with a plus sign and a trailing space, so 50 coins read "+50 ".
 */
#include "game/ui/level_win_screen.h"

#include <string>

namespace Ui {

void LevelWinScreen::SetData(std::int32_t coins) {
  if (engine::Text* label = rewardText.Get()) label->SetText("+" + std::to_string(coins) + " ");
}

}  // namespace Ui
