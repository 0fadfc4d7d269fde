#pragma once

namespace engine {
class TypeRegistry;
}

namespace engine {
/// Registers the authoring rule of animation events (after the animation types).
void RegisterAnimationRules(engine::TypeRegistry& registry);
}  // namespace engine
