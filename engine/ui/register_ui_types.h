#pragma once

namespace engine {
class TypeRegistry;
/// Registers the ui types with the type registry.
void RegisterUiTypes(TypeRegistry& registry);
}  // namespace engine
