#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
/// Registers the weapon-arm IK types with the type registry.
void RegisterArmIkTypes(engine::TypeRegistry& registry);
}  // namespace game
