#pragma once

namespace engine {
class TypeRegistry;
/// Registers the render types with the type registry.
void RegisterRenderTypes(TypeRegistry& registry);
}  // namespace engine
