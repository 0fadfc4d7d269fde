#pragma once
// TouchInput: the page's taps. Every finger that comes down on the canvas is one tap, several in
// one event all of them; a press of the mouse's main button is one too. The browser's own
// handling of those events (scrolling, zooming, the mouse events it makes from touches) is
// prevented, so a touch is never also a click. Points are CSS pixels from the canvas's top-left
// corner, in the order they came.

#include <vector>

#include "engine/core/math.h"

namespace web {

class TouchInput {
 public:
  /// Listens on the canvas of the CSS selector `canvas` (e.g. "#canvas").
  explicit TouchInput(const char* canvas);
  ~TouchInput();
  TouchInput(const TouchInput&) = delete;
  TouchInput& operator=(const TouchInput&) = delete;

  /// The taps since the last call, oldest first.
  std::vector<engine::Vec2> Take();

  void Add(const engine::Vec2& point) { taps_.push_back(point); }

 private:
  const char* canvas_;
  std::vector<engine::Vec2> taps_;
};

}  // namespace web
