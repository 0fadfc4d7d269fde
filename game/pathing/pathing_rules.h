#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
/// Registers the authoring rules of waypoint paths (after their types).
void RegisterPathingRules(engine::TypeRegistry& registry);
}  // namespace game
