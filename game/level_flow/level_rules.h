#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {
/// Registers the authoring rules of a level's flow: its start, the steps that end it, the
/// squads it wakes and the enemies it fights (after the types of every area).
void RegisterLevelRules(engine::TypeRegistry& registry);
}  // namespace game
