#pragma once

namespace engine {
class TypeRegistry;
/// Registers the services types with the type registry.
void RegisterServicesTypes(TypeRegistry& registry);
}  // namespace engine
