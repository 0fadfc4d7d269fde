#pragma once

namespace engine {
class TypeRegistry;
/// Registers the spline types with the type registry.
void RegisterSplineTypes(TypeRegistry& registry);
}  // namespace engine
