#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
/// Registers the authoring rules of the weapons (after their types).
void RegisterWeaponRules(engine::TypeRegistry& registry);
}  // namespace game
