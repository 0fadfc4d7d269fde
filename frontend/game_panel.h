#pragma once
// GamePanel: what the development overlay's "Game" window shows, as plain data, so that the game
// start can fill it without drawing code: lines of text and buttons. A pressed button's action
// runs before the next engine step, not in the middle of drawing.

#include <functional>
#include <string>
#include <vector>

namespace frontend {

struct GamePanel {
  struct Button {
    std::string label;
    /// A disabled button is drawn greyed and does nothing.
    bool enabled = true;
    std::function<void()> press;
    /// Why a disabled button cannot act, shown under the buttons ("no level is in play").
    std::string reason;
  };
  /// A heading line and the lines under it.
  std::string heading;
  std::vector<std::string> lines;
  std::vector<Button> buttons;
};

}  // namespace frontend
