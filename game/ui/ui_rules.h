#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
/// Registers the authoring rules of the UI (after its types).
void RegisterUiRules(engine::TypeRegistry& registry);
}  // namespace game
