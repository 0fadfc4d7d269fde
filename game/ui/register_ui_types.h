#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
/// Registers the game's screens, HUD widgets, levels map, shop and ammunition strip.
void RegisterUiTypes(engine::TypeRegistry& registry);
}  // namespace game
