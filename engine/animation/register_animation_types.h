#pragma once

namespace engine {
class TypeRegistry;
/// Registers the animation types with the type registry.
void RegisterAnimationTypes(TypeRegistry& registry);
}  // namespace engine
