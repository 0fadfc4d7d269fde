#pragma once

namespace engine {
class TypeRegistry;
/// Registers the camera types with the type registry.
void RegisterCameraTypes(TypeRegistry& registry);
}  // namespace engine
