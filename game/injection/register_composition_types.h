#pragma once
// Registers the game's composition root. It is registered after every other game type: it knows
// them all, and registering it early would change the order of the modules that the dependency
// container scans.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterCompositionTypes(engine::TypeRegistry& registry);

}  // namespace game
