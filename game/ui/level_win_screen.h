#pragma once
// LevelWinScreen: the end screen of a won level; it also shows the level's reward.

#include <cstdint>

#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/level_end_screen.h"

namespace Ui {

class LevelWinScreen : public LevelEndScreen {
 public:
  /// Authored: the label that shows the reward.
  engine::Ref<engine::Text> rewardText;
  /// Authored: the reward's picture; the screen never changes it.
  engine::Ref<engine::Image> rewardImage;

  /// Sets `rewardText` to "+<coins> " (plain decimal, a minus sign when negative, one trailing
  /// space).
  void SetData(std::int32_t coins);
  /// Takes nothing: it makes the win screen a type the container injects.
  void Inject() {}
};

}  // namespace Ui
