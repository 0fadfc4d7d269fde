/*
 * Browser callbacks turn finger and mouse presses into points and append them to one list, which
 * the game empties through Take. The object itself is each callback's user pointer, so it has to
 * stay at one address while registered.
 */
#include "web/touch_input.h"

#include <emscripten/html5.h>

#include <utility>

namespace web {
namespace {

EM_BOOL OnTouchStart(int, const EmscriptenTouchEvent* event, void* user) {
  auto* input = static_cast<TouchInput*>(user);
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    // Only the fingers that came down in this event; the others were counted before.
    if (touch.isChanged)
      input->Add({static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)});
  }
  return EM_TRUE;  // no scrolling, zooming or made-up mouse events
}

// Moves and lifts add no tap; they are handled only so that returning true cancels the browser's
// default action.
EM_BOOL OnTouchOther(int, const EmscriptenTouchEvent*, void*) {
  return EM_TRUE;
}

EM_BOOL OnMouseDown(int, const EmscriptenMouseEvent* event, void* user) {
  // Other buttons add nothing and keep their default action.
  if (event->button != 0) return EM_FALSE;
  static_cast<TouchInput*>(user)->Add(
      {static_cast<float>(event->targetX), static_cast<float>(event->targetY)});
  return EM_TRUE;
}

}  // namespace

TouchInput::TouchInput(const char* canvas) : canvas_(canvas) {
  emscripten_set_touchstart_callback(canvas_, this, EM_FALSE, OnTouchStart);
  emscripten_set_touchmove_callback(canvas_, this, EM_FALSE, OnTouchOther);
  emscripten_set_touchend_callback(canvas_, this, EM_FALSE, OnTouchOther);
  emscripten_set_mousedown_callback(canvas_, this, EM_FALSE, OnMouseDown);
}

TouchInput::~TouchInput() {
  // A null callback unregisters the handler, so no later event reaches the destroyed object. The
  // selector is used again here, so its text must outlive this object.
  emscripten_set_touchstart_callback(canvas_, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(canvas_, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(canvas_, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(canvas_, nullptr, EM_FALSE, nullptr);
}

std::vector<engine::Vec2> TouchInput::Take() {
  // Leaves an empty list behind, so each tap is handed out once: after two taps, one call returns
  // both and the next returns none.
  return std::exchange(taps_, {});
}

}  // namespace web
