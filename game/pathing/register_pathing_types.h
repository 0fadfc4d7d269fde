#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
/// Registers the types of this area with the type registry.
void RegisterPathingTypes(engine::TypeRegistry& registry);
}  // namespace game
