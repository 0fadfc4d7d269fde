#pragma once

namespace engine {
class TypeRegistry;
/// Registers the physics types with the type registry.
void RegisterPhysicsTypes(TypeRegistry& registry);
}  // namespace engine
