#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
/// Registers the weapon (gun, drone, multi-skin) types with the type registry.
void RegisterGunTypes(engine::TypeRegistry& registry);
}  // namespace game
