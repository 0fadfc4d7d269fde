#pragma once

namespace engine {
class TypeRegistry;
/// Registers the storage types with the type registry.
void RegisterStorageTypes(TypeRegistry& registry);
}  // namespace engine
