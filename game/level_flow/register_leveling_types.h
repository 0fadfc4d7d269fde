#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
/// Registers the level catalogue and progress types with the type registry.
void RegisterLevelingTypes(engine::TypeRegistry& registry);
}  // namespace game
