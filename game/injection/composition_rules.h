#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
/// Registers the composition root's authoring rule (after its type).
void RegisterCompositionRules(engine::TypeRegistry& registry);
}  // namespace game
