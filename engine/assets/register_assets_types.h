#pragma once

namespace engine {
class TypeRegistry;
/// Registers the assets types with the type registry.
void RegisterAssetsTypes(TypeRegistry& registry);
}  // namespace engine
