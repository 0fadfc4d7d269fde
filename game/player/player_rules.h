#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
/// Registers the authoring rules of the player's character, camera rig and arm solver.
void RegisterPlayerRules(engine::TypeRegistry& registry);
}  // namespace game
