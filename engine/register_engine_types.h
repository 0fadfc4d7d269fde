#pragma once
// Registers every engine type with the type registry (core, assets and the engine services).

namespace engine {
class TypeRegistry;
void RegisterEngineTypes(TypeRegistry& registry);
/// Registers the core types (SceneObject, Transform, RectTransform).
void RegisterCoreTypes(TypeRegistry& registry);
}  // namespace engine
