#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
/// Registers the authoring rules of enemies and props (after their types).
void RegisterEnemyRules(engine::TypeRegistry& registry);
}  // namespace game
