#pragma once

namespace engine {
class TypeRegistry;
/// Registers the tween types with the type registry.
void RegisterTweenTypes(TypeRegistry& registry);
}  // namespace engine
