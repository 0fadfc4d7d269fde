#pragma once
// Registers every game type with the type registry, area by area.

namespace engine {
class TypeRegistry;
}

namespace game {
void RegisterGameTypes(engine::TypeRegistry& registry);
}  // namespace game
