#pragma once
// Whether a tap is taken: it lands on a UI element that takes clicks, and when that element is
// the tap surface, shooting is on. The screen's feedback shows a refused tap differently.

#include "engine/core/math.h"
#include "engine/runtime/engine.h"

namespace app {

/// `point` is in canvas units from the bottom-left, as taps are queued.
bool TapIsTaken(engine::Engine& engine, const engine::Vec2& point);

}  // namespace app
