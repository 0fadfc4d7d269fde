#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
/// Registers the damage effects and the enemy's effect record with the type registry.
void RegisterAmmoEffectsTypes(engine::TypeRegistry& registry);
}  // namespace game
