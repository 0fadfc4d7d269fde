#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
/// Registers the authoring rules of scenario steps (after their types).
void RegisterScenarioRules(engine::TypeRegistry& registry);
}  // namespace game
