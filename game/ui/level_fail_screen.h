#pragma once
// LevelFailScreen: the end screen of a lost level. It adds nothing to its base; it is a type of
// its own so that the level flow can tell the two screens apart.

#include "game/ui/level_end_screen.h"

namespace Ui {

class LevelFailScreen : public LevelEndScreen {};

}  // namespace Ui
