#pragma once
// What the screen's feedback needs to know of the game: whether a tap is taken (it lands on a UI
// element that takes clicks, and when that element is the tap surface, shooting is on), and what
// a shot's hit lights up (the renderers of the enemy or prop the hit part belongs to).

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/runtime/engine.h"

namespace app {

/// `point` is in canvas units from the bottom-left, as taps are queued.
bool TapIsTaken(engine::Engine& engine, const engine::Vec2& point);

/// The mesh renderers (plain and skinned) of the enemy or prop that holds the object at
/// `hierarchyPath` (as the transcript names a hit's target), or of that object when nothing
/// holds it; empty when no object has that path.
std::vector<const void*> HitRenderers(engine::Engine& engine, const std::string& hierarchyPath);

}  // namespace app
